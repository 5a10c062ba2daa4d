/*
 * Applies the configuration dialog's result field by field: a changed ROM folder, save folder,
 * emulator or list option runs its own follow-up, and unchanged ones run nothing. The first run
 * skips the rescan and the list rebuild but still takes every field.
 */
#include "ui/config_controller.h"

#include "app/default_options.h"
#include "ui/dialog_layout.h"
#include "ui/frontend_cfg_dlg.h"

namespace qvr {

bool ConfigController::runConfiguration() {
    AppState& state = app_;
    const bool firstRun = state.firstRunMode;
    CFrontendCfgDlg dialog(state.settings(), firstRun, state.programFolder, messages_, pickers_,
                           shownOwner(&owner_));
    // Nothing is taken on cancel; the return is true only for a cancelled first run.
    if (dialog.exec() != QDialog::Accepted) {
        if (!firstRun) steps_.repaintPreview();
        list_.focusGameList();
        return firstRun;
    }
    const FrontendSettings& chosen = dialog.fields();
    FrontendSettings& current = state.settings();
    current.snapshotPath = chosen.snapshotPath;
    // These two fields trigger nothing, so they are copied unconditionally.
    current.extraSwitches = chosen.extraSwitches;

    if (chosen.romPath != current.romPath) {
        current.romPath = chosen.romPath;
        if (!firstRun) steps_.rescan();
    }
    if (chosen.saveDirectory != current.saveDirectory) {
        // Each field is assigned before the call that is given state runs.
        current.saveDirectory = chosen.saveDirectory;
        writeSaveDirectoryToEmulator(state, messages_);
    }
    if (chosen.emulatorExe != current.emulatorExe) {
        current.emulatorExe = chosen.emulatorExe;
        resetDefaultOptionsForNewEmulator(state, messages_);
    }
    current.snapImageType = chosen.snapImageType;
    current.slideshowDelay = chosen.slideshowDelay;
    // Runs after image type and delay are set, so the slideshow's copy gets both.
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
    // Written only after every field, including the list options, has been taken.
    steps_.writeSettings();
    steps_.repaintPreview();
    list_.focusGameList();
    return false;
}

}  // namespace qvr
