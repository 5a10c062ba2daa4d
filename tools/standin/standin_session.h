#pragma once
// One run of the stand-in emulator: what it found at its start (its build, its settings file,
// the save folder named there, the game's base name) and the things a player makes it do.
// Each action is a function of its own, so that the command-line stand-in and an interactive
// front can both drive it. Every action returns the path of the file it wrote, nullopt when
// it could not write it.
#include <optional>
#include <string>

#include "model/emulator_build.h"
#include "standin/standin_picture.h"

namespace qvr::standin {

class StandinSession {
public:
    // `romArgument` is the ROM as the command line names it (empty: no game), in either
    // separator style; the settings file is looked for in `workingFolder` without regard to case.
    StandinSession(std::string workingFolder, EmulatorBuild build, const std::string& romArgument);

    EmulatorBuild build() const { return build_; }
    const std::string& workingFolder() const { return workingFolder_; }
    // The settings file's SAVEDIRECTORY as written there; nullopt when it has none.
    const std::optional<std::string>& saveDirectory() const { return saveDirectory_; }
    // Where save files go: SAVEDIRECTORY, relative to the working folder, or the working folder
    // itself when the settings name none.
    const std::string& saveFolder() const { return saveFolder_; }
    // The ROM's file name without its folder and its last extension ("Hero" of "/r/Hero.smc").
    const std::string& romBaseName() const { return romBaseName_; }
    int statesSaved() const { return statesSaved_; }
    // The value of `key` in the settings file as it was at the start; nullopt when it had none.
    std::optional<std::string> startSetting(const std::string& key) const;

    // Writes the game's .zst anew; its text names the game and counts the saves of this run.
    std::optional<std::string> saveState();
    // Writes the game's battery RAM, base name + ".srm".
    std::optional<std::string> saveSram();
    // Writes IMAGnnnn.<extension> with the first number no IMAG file of any extension holds;
    // the extension keeps its spelling and chooses the format (another one: a damaged file).
    std::optional<std::string> takeScreenshot(const std::string& extension);
    // Sets one key of the settings file, as the emulator does when the player changes an
    // option; creates the file when there is none.
    std::optional<std::string> changeSetting(const std::string& key, const std::string& value);

private:
    std::string settingsFilePath() const;
    std::optional<std::string> saveFile(const std::string& extension, const std::string& text);

    std::string workingFolder_;
    EmulatorBuild build_;
    std::string startSettings_;  // the settings file's text at the start
    std::optional<std::string> saveDirectory_;
    std::string saveFolder_;
    std::string romBaseName_;
    int statesSaved_ = 0;
};

// The ROM's base name as the emulator derives it: after the last "/" or "\", before the last dot.
std::string romBaseNameOf(const std::string& romArgument);

}  // namespace qvr::standin
