// The front-end configuration as the main window runs it: dialog 129, then its changes.
#include "app/default_options.h"
#include "app/game_database.h"
#include "app/settings_file.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/frontend_cfg_dlg.h"
#include "ui/main_dlg.h"

namespace qvr {

bool CMainDlg::runFrontendConfiguration() {
    const bool firstRun = state_->firstRunMode;
    CFrontendCfgDlg dialog(settings(), firstRun, state_->programFolder, messages_, pickers_,
                           shownOwner(this));
    if (dialog.exec() != QDialog::Accepted) {
        if (!firstRun) update(control(main_ids::kPreview)->geometry());
        focusGameList();
        return firstRun;
    }
    const FrontendSettings& chosen = dialog.fields();
    FrontendSettings& current = settings();
    current.snapshotPath = chosen.snapshotPath;
    current.extraSwitches = chosen.extraSwitches;

    if (chosen.romPath != current.romPath) {
        current.romPath = chosen.romPath;
        if (!firstRun) onScan();
    }
    if (chosen.saveDirectory != current.saveDirectory) {
        current.saveDirectory = chosen.saveDirectory;
        writeSaveDirectoryToEmulator(*state_, messages_);
    }
    if (chosen.emulatorExe != current.emulatorExe) {
        current.emulatorExe = chosen.emulatorExe;
        resetDefaultOptionsForNewEmulator(*state_, messages_);
    }
    current.snapImageType = chosen.snapImageType;
    current.slideshowDelay = chosen.slideshowDelay;
    preview_->settingsChanged(*state_);  // the slideshow keeps its own copy
    current.scanAppendPrompt = chosen.scanAppendPrompt;

    // The list options chosen at the first run are kept too: the library is loaded with them
    // right after, so only a later change rebuilds the list.
    const bool rebuildList = chosen.nameDisplay != current.nameDisplay ||
                             chosen.showJapanese != current.showJapanese ||
                             chosen.showNonJapanese != current.showNonJapanese;
    current.nameDisplay = chosen.nameDisplay;
    current.showJapanese = chosen.showJapanese;
    current.showNonJapanese = chosen.showNonJapanese;
    if (rebuildList && !firstRun) {
        gameList_->clear();
        showLibraryError(loadLibrary(true));
    }
    writeSettingsFile();
    update(control(main_ids::kPreview)->geometry());
    focusGameList();
    return false;
}

}  // namespace qvr
