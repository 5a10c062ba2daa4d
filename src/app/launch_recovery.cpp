/*
 * Finishes the work of an interrupted launch from the journals in the program folder: the DOS name
 * swap is undone, the general emulator settings are restored, and the screenshots set aside are
 * put back.
 */
#include "app/launch_recovery.h"

#include "app/emulator_settings_journal.h"
#include "app/screenshot_set_aside.h"
#include "emulator/dos_name_swap.h"

namespace qvr {

void recoverInterruptedLaunch(const AppState& app, MessageSink& messages) {
    undoInterruptedSwap(dosNameJournalPath(app.programFolder),
                        app.inProgramFolder(app.settings().saveDirectory));
    restoreGeneralSettings(emulatorSettingsJournalPath(app.programFolder), app.emulator, messages);
    restoreInterruptedSetAside(setAsideJournalPath(app.programFolder));
}

}  // namespace qvr
