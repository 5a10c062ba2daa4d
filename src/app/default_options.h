#pragma once
// The general options record, defaultOptions, and its life beside the emulator: qvr.cfg holds
// it between runs, and the emulator's own files refresh it whenever QVR (re)learns which
// emulator it drives. A game's own record takes its place while the game has one.
namespace qvr {

class MessageSink;
struct AppState;

// Start-up, after qvr.cfg is loaded: decides the build and folder of the configured
// executable, finishes what a launch that never ended left undone, then reads both emulator
// files into
// defaultOptions. Fields the files do not
// hold (the command-line switches, saveSlots) keep their values from qvr.cfg.
void refreshDefaultOptions(AppState& state, MessageSink& messages);

// The emulator executable has changed (the new path is already stored in the settings): decides
// the new build and folder, zeroes defaultOptions and reads them from the new emulator's files.
void resetDefaultOptionsForNewEmulator(AppState& state, MessageSink& messages);

// The save folder has changed (the new path is already stored in the settings): writes it, with
// defaultOptions, into the text settings file of the emulator configured at this moment. With
// no emulator configured yet nothing is written. When the executable changes in the same
// confirmation, call this first.
void writeSaveDirectoryToEmulator(const AppState& state, MessageSink& messages);

}  // namespace qvr
