/*
 * Builds the command that starts the emulator on one game. composeCommandLine gathers the words in
 * a fixed order: DOS-only switches from the options, then the user's extra switches split as a
 * command line, then the ROM path. It emits them twice, as display text and as a process argument
 * list. buildCommandLine first writes a game's own record into the emulator files, then composes
 * from the effective options. Last, it replaces the configured executable and working folder with
 * those of the emulator's folder.
 */
#include "emulator/command_line.h"

#include <vector>

#include "emulator/command_line_words.h"
#include "emulator/emulator_file_lookup.h"
#include "emulator/emulator_files.h"
#include "emulator/option_lists.h"
#include "model/frontend_settings.h"
#include "model/rom_info.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

using Words = std::vector<std::string>;

// Adds the bare flag only when the condition holds; nothing is added otherwise.
void appendSwitch(Words& words, bool condition, const char* flag) {
    if (condition) words.emplace_back(flag);
}

// The value becomes a separate word in decimal, since uint8_t is promoted to int by
// std::to_string: device 3 gives "-1" then "3".
void appendSwitch(Words& words, bool condition, const char* flag, uint8_t value) {
    if (!condition) return;
    words.emplace_back(flag);
    words.push_back(std::to_string(value));
}

// The DOS build takes these options on its command line; their order is fixed.
void appendDosSwitches(Words& words, const GameOptions& e) {
    // The two sound switches are passed only while sound is on, whatever their own settings say.
    appendSwitch(words, e.sound && e.disableSpc700Speedhack, "-7");
    appendSwitch(words, e.sound && e.disableSoundDsp, "-dd");
    appendSwitch(words, e.offByOneLineFix, "-9");
    appendSwitch(words, e.mmxCopy, "-om");
    appendSwitch(words, e.forceNtscTiming, "-t");
    appendSwitch(words, e.forcePalTiming, "-u");
    appendSwitch(words, e.startWithDebugger, "-d");
    appendSwitch(words, e.showAllExtensions, "-sa");
    appendSwitch(words, e.removeBackgroundColour, "-cb");
    appendSwitch(words, e.forceHiRom, "-h");
    appendSwitch(words, e.forceLoRom, "-l");
    appendSwitch(words, e.disableMouse, "-j");
    appendSwitch(words, e.uninterleaveRom, "-i");
    appendSwitch(words, e.disableColour0Mod, "-0");
    // A device number of kUseCfgDevice or above adds no switch at all.
    appendSwitch(words, e.player1Device < kUseCfgDevice, "-1", e.player1Device);
    appendSwitch(words, e.player2Device < kUseCfgDevice, "-2", e.player2Device);
    // The gamma value is both the condition and the value: zero adds nothing, 2 adds "-g" "2".
    appendSwitch(words, e.gammaCorrection, "-g", e.gammaCorrection);
}

// Only the base name of the configured executable is used, so a configured path elsewhere still
// runs the file of that name found in the emulator folder; when none is found, the joined path is
// returned unchecked.
std::string executableIn(const std::string& emulatorFolder, const std::string& emulatorExe) {
    std::string name = platform::baseName(emulatorExe);
    return findEmulatorFile(emulatorFolder, name)
        .value_or(platform::joinPath(emulatorFolder, name));
}

}  // namespace

EmulatorCommandLine composeCommandLine(const RomInfo& game, const GameOptions& options,
                                       EmulatorBuild build, const FrontendSettings& settings) {
    Words words;
    if (build == EmulatorBuild::dos) appendDosSwitches(words, options);
    // The user's additional switches, as the emulator would split them out of a command line.
    for (std::string& word : splitCommandLine(settings.extraSwitches))
        words.push_back(std::move(word));
    std::string romFile = romFilePath(game, settings.romPath);

    EmulatorCommandLine line;
    // The trailing blank plus the blank before each word leaves two blanks after the executable;
    // with no words the ROM part's own blank does the same: exe, two blanks, then the quoted path.
    line.text = settings.emulatorExe + " ";
    for (const std::string& word : words) {
        line.text += ' ';
        // Each word is quoted as needed so that splitCommandLine would give the same word back.
        line.text += commandLineWord(word);
    }
    // The ROM path is wrapped in quotes as it stands, not passed through commandLineWord.
    line.text += " \"" + romFile + "\"";
    line.process.executable = settings.emulatorExe;
    // Moved only after the text loop, which still reads every word.
    line.process.arguments = std::move(words);
    line.process.arguments.push_back(std::move(romFile));
    return line;
}

EmulatorCommandLine buildCommandLine(const RomInfo& game, const EmulatorSetup& emulator,
                                     const GameOptions& defaultOptions,
                                     const FrontendSettings& settings, MessageSink& messages) {
    // Only a game with its own record touches the files; the write comes before composing.
    if (game.options)
        writeEmulatorFiles(emulator.folder, emulator.build, *game.options, settings.saveDirectory,
                           messages);
    EmulatorCommandLine line =
        composeCommandLine(game, effectiveOptions(game, defaultOptions), emulator.build, settings);
    // Overrides the configured path composeCommandLine put here.
    line.process.executable = executableIn(emulator.folder, emulator.executable);
    line.process.workingFolder = emulator.folder;
    return line;
}

}  // namespace qvr
