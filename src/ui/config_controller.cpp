#include "ui/config_controller.h"

#include "app/default_options.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/frontend_cfg_dlg.h"
#include "ui/main_dlg.h"

namespace qvr {

using namespace main_ids;

bool ConfigController::runConfiguration() {
    AppState& state = window_.appState();
    const bool firstRun = state.firstRunMode;
    CFrontendCfgDlg dialog(state.settings(), firstRun, state.programFolder, window_.messages(),
                           pickers_, shownOwner(&window_));
    if (dialog.exec() != QDialog::Accepted) {
        if (!firstRun) window_.update(findControl(&window_, kPreview)->geometry());
        findControl(&window_, kGameList)->setFocus();
        return firstRun;
    }
    const FrontendSettings& chosen = dialog.fields();
    FrontendSettings& current = state.settings();
    current.snapshotPath = chosen.snapshotPath;
    current.extraSwitches = chosen.extraSwitches;

    if (chosen.romPath != current.romPath) {
        current.romPath = chosen.romPath;
        if (!firstRun) steps_.rescan();
    }
    if (chosen.saveDirectory != current.saveDirectory) {
        current.saveDirectory = chosen.saveDirectory;
        writeSaveDirectoryToEmulator(state, window_.messages());
    }
    if (chosen.emulatorExe != current.emulatorExe) {
        current.emulatorExe = chosen.emulatorExe;
        resetDefaultOptionsForNewEmulator(state, window_.messages());
    }
    current.snapImageType = chosen.snapImageType;
    current.slideshowDelay = chosen.slideshowDelay;
    steps_.updatePreview();
    current.scanAppendPrompt = chosen.scanAppendPrompt;

    // The list options chosen at the first run are kept too: the library is loaded with them
    // right after, so only a later change rebuilds the list.
    const bool rebuildList = chosen.nameDisplay != current.nameDisplay ||
                             chosen.showJapanese != current.showJapanese ||
                             chosen.showNonJapanese != current.showNonJapanese;
    current.nameDisplay = chosen.nameDisplay;
    current.showJapanese = chosen.showJapanese;
    current.showNonJapanese = chosen.showNonJapanese;
    if (rebuildList && !firstRun) steps_.reloadGameList();
    window_.writeSettingsFile();
    window_.update(findControl(&window_, kPreview)->geometry());
    findControl(&window_, kGameList)->setFocus();
    return false;
}

}  // namespace qvr
