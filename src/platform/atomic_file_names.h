#pragma once
// What the atomic writer of every system shares: its temporary names and its test seams.
#include <string>

#include "platform/atomic_file.h"

namespace qvr::platform {

// Tries at new random names before creating a temporary file is given up.
inline constexpr int kTemporaryNameAttempts = 100;

// ".<target>.XXXXXX.qvrtmp", with a fresh random part.
std::string randomTemporaryName(const std::string& targetName);

// The faults the tests have asked for.
AtomicWriteFaults currentAtomicWriteFaults();

}  // namespace qvr::platform
