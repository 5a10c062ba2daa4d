#pragma once
// The core's messages as modal message boxes: the exact text and caption, one OK button
// (or Yes and No for a question).
#include <QPointer>
#include <QWidget>

#include "model/user_interaction.h"

namespace qvr {

class MessageBoxSink : public MessageSink {
public:
    // `owner` may be null: the box then has no owner window. While the owner is hidden the box
    // opens over no window, centred on the screen.
    explicit MessageBoxSink(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    void showMessage(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace qvr
