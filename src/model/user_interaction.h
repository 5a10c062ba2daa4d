#pragma once
// What the core asks of the user interface. The core never touches widgets: it hands the exact
// message text and caption to these interfaces, which the Qt side implements with modal
// message boxes and tests implement with recorders.
#include <string>

namespace qvr {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A modal message box with one OK button.
    virtual void showMessage(const std::string& text, const std::string& caption) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
};

// Reports the progress of long work and keeps the window painted meanwhile.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setRange(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Called often during long work: the UI processes paint events here (no input).
    virtual void keepAlive() {}
};

// A sink that says nothing and answers No: for headless runs that must not block.
class SilentMessages : public MessageSink {
public:
    void showMessage(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
};

}  // namespace qvr
