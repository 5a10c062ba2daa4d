#pragma once
// The title a cartridge's header gives, as QVR's information panel shows it, read from the file
// the emulator is started with: a raw image, the first member of a zip, or a gzip file.
#include <string>

namespace qvr::demo {

// The title; the file's name without its folder when the file cannot be read.
std::string cartridgeTitle(const std::string& romPath);

}  // namespace qvr::demo
