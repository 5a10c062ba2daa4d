#pragma once
// A launch writes the game's own options into the emulator's two settings files and the general
// ones back after the run. Should QVR be killed (or the machine lose power) in between, the
// files would keep the game's options, and the next start would take them for the general ones
// for good. So what must be written back is recorded first, beside qvr.cfg, and a launch that
// never wrote it back is finished at the next start and before the next launch.
#include <string>

#include "model/emulator_setup.h"
#include "model/game_options.h"
#include "platform/atomic_file.h"

namespace qvr {

class MessageSink;

// What the emulator's files must hold again after a run.
struct GeneralEmulatorSettings {
    EmulatorSetup emulator;     // its folder and build name the two files
    std::string saveDirectory;  // as the emulator reads it
    GameOptions options;
};

std::string emulatorSettingsJournalPath(const std::string& programFolder);

// Written before the launch changes either file; the launch changes nothing when this fails.
platform::WriteResult recordGeneralSettings(const std::string& journalPath,
                                            const GeneralEmulatorSettings& general);

// The launch has written the general settings back: the record goes, unless that writing
// failed (`written` false), when it stays for the next start to try again.
void forgetGeneralSettings(const std::string& journalPath, bool written);

// A launch that never wrote the general settings back: they are written now, and the record
// goes once both files are written (or missing). Only into the emulator configured now
// (`emulator`): a record of another emulator's folder is left for when that one is configured
// again, so a record never makes QVR write where its settings do not point; a damaged record
// is dropped.
void restoreGeneralSettings(const std::string& journalPath, const EmulatorSetup& emulator,
                            MessageSink& messages);

}  // namespace qvr
