#pragma once
// Dialog 129, "QVR Configuration": the paths and display options of the front-end settings.
// It edits a copy; the caller applies the copy after OK (runFrontendConfiguration).
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <string>

#include "model/frontend_settings.h"

namespace qvr {

class MessageSink;
class PathPicker;

class CFrontendCfgDlg : public QDialog {
    Q_OBJECT

public:
    CFrontendCfgDlg(const FrontendSettings& settings, bool firstRunMode, std::string programFolder,
                    MessageSink& messages, PathPicker& pickers, QWidget* parent = nullptr);

    // The dialog's copy of the settings: after OK, the values to apply.
    const FrontendSettings& fields() const { return fields_; }

    void accept() override;

private:
    void buildControls();
    void showFields();
    void readControls();
    bool validateFields();

    void onBrowseExecutable();
    void onBrowseRomFolder();
    void browseWritableFolder(std::string& field, const QString& title, const char* refusal,
                              const char* refusalCaption);
    void keepOneCountryShown(QCheckBox* clicked, QCheckBox* other);

    FrontendSettings fields_;
    const bool firstRunMode_;
    const std::string programFolder_;
    const std::string openingExecutable_;  // where the executable picker starts
    MessageSink& messages_;
    PathPicker& pickers_;

    QLineEdit* emulatorExe_ = nullptr;
    QLineEdit* romPath_ = nullptr;
    QLineEdit* saveDirectory_ = nullptr;
    QLineEdit* snapshotPath_ = nullptr;
    QLineEdit* extraSwitches_ = nullptr;
    QSlider* slideshowDelay_ = nullptr;
    QLabel* slideshowDelayValue_ = nullptr;
    QButtonGroup* snapImageType_ = nullptr;
    QButtonGroup* nameDisplay_ = nullptr;
    QCheckBox* scanAppendPrompt_ = nullptr;
    QCheckBox* showJapanese_ = nullptr;
    QCheckBox* showNonJapanese_ = nullptr;
};

}  // namespace qvr
