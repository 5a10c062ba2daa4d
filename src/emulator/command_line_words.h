#pragma once
// The emulator's command line is split and joined by the same rules as any Windows program's.
#include "platform/command_line_words.h"

namespace qvr {

using platform::commandLineWord;
using platform::splitCommandLine;

}  // namespace qvr
