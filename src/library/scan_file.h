#pragma once
// Reading the files of a ROM tree, which may be hostile: only regular files are opened, and the
// file is checked after it is opened, not only by name. Special entries (a folder, fifo, socket
// or device) are not ROM files and are passed over.
#include "platform/read_file.h"

namespace qvr {

using platform::isSpecialFile;
using ScanFile = platform::ReadFile;

}  // namespace qvr
