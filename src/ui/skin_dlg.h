#pragma once
// Dialog 139, "QVR Skin Setup": the skins of the skins folder by name, the selected skin's
// author, and a button that writes the window's colours beside the skins, as the colours.dat of
// a skin package.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

#include "model/colour_scheme.h"
#include "model/frontend_settings.h"
#include "skin/skin_list.h"

namespace qvr {

class MessageSink;

class CSkinDlg : public QDialog {
    Q_OBJECT

public:
    // Reads skinsDirectory, skinFile and skinName of `settings`.
    CSkinDlg(const FrontendSettings& settings, const ColourScheme& colourScheme,
             MessageSink& messages, QWidget* parent = nullptr);

    // The skin to use after OK: the selected entry's file and display name (at most 50
    // characters), or the settings' own when the list was empty.
    const std::string& skinFile() const { return skinFile_; }
    const std::string& skinName() const { return skinName_; }

    // OK with an empty list keeps the settings and still closes with OK; OK while no entry is
    // selected closes as Cancel does.
    void accept() override;

private:
    void buildControls();
    void fillList();
    void showAuthor();
    void onColoursDat();

    std::vector<SkinListEntry> entries_;  // in list order
    std::string skinFile_;
    std::string skinName_;
    std::string skinsDirectory_;
    const ColourScheme& colourScheme_;
    MessageSink& messages_;
    QListWidget* list_ = nullptr;
    QLineEdit* author_ = nullptr;
};

}  // namespace qvr
