#pragma once
// The emulator's text settings file, zsnes.cfg (DOS build) or zsnesw.cfg (Windows build), in
// the emulator's folder. A missing or unreadable file is left alone without a message.
#include <string>

#include "model/emulator_build.h"
#include "model/game_options.h"

namespace qvr {

class MessageSink;

// Reads the handled keys of the file into `options`; fields whose key is missing keep their
// value. A file too large to load: "Could not allocate config buffer!!" ("Config Error").
void readEmulatorSettings(const std::string& emulatorFolder, EmulatorBuild build,
                          GameOptions& options, MessageSink& messages);

// Rewrites the file from `options` and `saveDirectory`, keeping every other line. The file is
// replaced as a whole, so a failed write leaves the old one intact: then "Could not open ZSNES
// cfg for writing!" ("Error Writing Cfg"). Bytes from a zero byte on are kept as they stand.
// False only when the file is there and could not be replaced.
bool writeEmulatorSettings(const std::string& emulatorFolder, EmulatorBuild build,
                           const GameOptions& options, const std::string& saveDirectory,
                           MessageSink& messages);

// Puts `saveDirectory` into SAVEDIRECTORY and leaves every other value as the file holds it; the
// file is written only when that changes it. For a run whose program reads the save folder in
// a form of its own.
void writeEmulatorSaveDirectory(const std::string& emulatorFolder, EmulatorBuild build,
                                const std::string& saveDirectory, MessageSink& messages);

}  // namespace qvr
