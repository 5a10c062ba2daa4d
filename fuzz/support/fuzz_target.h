#pragma once
// What every fuzz target in fuzz/ shares. A target defines LLVMFuzzerTestOneInput and
// fuzzSeeds(); run as `TARGET -make_seeds=DIR` it writes its seeds into DIR and ends, so the
// corpora start from inputs made by code (scripts/fuzz.sh does this).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvr::fuzz {

using Bytes = std::vector<uint8_t>;

// The inputs the target's corpus starts from.
std::vector<Bytes> fuzzSeeds();

// A broken promise: stops the run as a crash, which libFuzzer reports with the input.
[[noreturn]] void fail(const char* what);
inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

// A folder of this process's own for targets that must go through files, removed at exit.
const std::string& scratchFolder();

// Writes bytes to a file, replacing it.
void writeBytes(const std::string& path, const uint8_t* data, size_t size);
Bytes readBytes(const std::string& path);

}  // namespace qvr::fuzz
