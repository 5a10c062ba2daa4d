#pragma once
// qvr.cfg, the file of the front-end settings. It also carries the window colours and the
// general emulator options, so loading and writing take all three.
#include <cstdint>
#include <string>
#include <vector>

#include "model/frontend_settings.h"
#include "platform/atomic_file.h"

namespace qvr {

// The dialogs give no text longer than 260 characters (50 for the skin name), yet a file that
// already holds a longer one (written by hand, or on a system whose paths are longer) keeps it
// whole: it is read and written back as it is, never cut without a word. Only a text longer
// than any path this system takes is damage, and keeps its first characters.
inline constexpr size_t kMaxStoredTextLength = 4096;

// Reads qvr.cfg at `path`, its name found without regard to case. False when it cannot be opened; a
// file that ends early leaves every later field zero. A stored text longer than its field (260
// characters for paths, 50 for the skin name) is kept whole, up to 4,096 characters, and written
// back whole; a longer one keeps its first 4,096 and the rest of the file is read in its place.
bool loadSettings(const std::string& path, SettingsFileContents& out);
// The contents of qvr.cfg's bytes, read as loadSettings reads them.
SettingsFileContents decodeSettings(const std::vector<uint8_t>& file);

// The first-run values; `programFolder` is the working folder at start-up.
void applyFirstRunDefaults(const std::string& programFolder, SettingsFileContents& out);

// The exact bytes of qvr.cfg for the contents (selectedIndex below 0 is written as 0).
std::vector<uint8_t> encodeSettings(const SettingsFileContents& contents);

inline constexpr char kSettingsErrorCaption[] = "FE Cfg Error!";

// Writes qvr.cfg at `path` with `selectedIndex` taken from the game list (-1: none selected;
// stored as 0, in the record too). Up to 10 attempts 10 ms apart; the last one's result. The
// file found by loading (whatever the case of its name) is replaced, also when it is read-only.
platform::WriteResult writeSettings(const std::string& path, SettingsFileContents& contents,
                                    int selectedIndex);
// What the user is told when writeSettings failed: "Error - Could not write FE Cfg file!" with
// the cause on a second line (caption kSettingsErrorCaption).
std::string settingsNotWrittenMessage(const platform::WriteResult& result);

}  // namespace qvr
