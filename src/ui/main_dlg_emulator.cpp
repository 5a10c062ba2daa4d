// The emulator settings dialog as the main window runs it, for the general options (button 1076)
// or the selected game's (button 1077), and where its record goes after OK.
#include "app/emulator_options_store.h"
#include "ui/emu_cfg_dlg.h"
#include "ui/main_dlg.h"

namespace qvr {

void CMainDlg::onEmulatorSettings(bool thisGame) {
    const GameOptions& defaults = state_->defaultOptions();
    const EmulatorBuild build = state_->emulator.build;
    if (!thisGame) {
        CEmuCfgDlg dialog(build, std::nullopt, defaults, defaults, this);
        if (dialog.exec() == QDialog::Accepted)
            storeGeneralOptions(*state_, dialog.workingOptions(), savedSelectionIndex(), messages_);
    } else {
        const RomInfo* game = selectedGame();
        if (!game) return;  // an empty list has nothing to configure
        CEmuCfgDlg dialog(build, game->fileName, effectiveOptions(*game, defaults), defaults, this);
        if (dialog.exec() == QDialog::Accepted)
            storeGameOptions(*state_, *game, dialog.workingOptions());
    }
    focusGameList();
}

}  // namespace qvr
