#pragma once
// Dialog 129, "QVR Configuration": the paths and display options of the front-end settings.
// It edits a copy; the caller applies the copy after OK (runFrontendConfiguration).
#include <QCheckBox>
#include <QDialog>
#include <memory>
#include <string>

#include "model/frontend_settings.h"
#include "ui/control_table.h"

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
    // A folder as the settings give it; a relative one lies in the program folder.
    std::string inProgramFolder(const std::string& path) const;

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

    std::unique_ptr<ControlTable<FrontendSettings>> table_;
};

}  // namespace qvr
