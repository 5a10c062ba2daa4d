#pragma once

namespace qvr {

// Which build of the emulator the configured executable is; decides the emulator's file
// names, the command-line switches and the video-mode list.
enum class EmulatorBuild { dos = 100, windows = 101 };

}  // namespace qvr
