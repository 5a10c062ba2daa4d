/*
 * Shared support for the fuzz targets: LLVMFuzzerInitialize writes the target's seeds and ends the
 * process when given -make_seeds=DIR, scratchFolder creates a private temporary folder on first
 * use and removes it at normal exit, and writeBytes and readBytes move whole files. A failed check
 * aborts the process, which libFuzzer reports as a crash with its input.
 */
#include "support/fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace qvr::fuzz {

namespace {

constexpr std::string_view kMakeSeeds = "-make_seeds=";

// Creates the folder and any missing parents, then writes the seeds as seed-0, seed-1 and so on.
void writeSeeds(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::vector<Bytes> seeds = fuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = folder + "/seed-" + std::to_string(i);
        writeBytes(path, seeds[i].data(), seeds[i].size());
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
}

// Removes the scratch folder when the process ends normally.
struct ScratchFolder {
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        // TMPDIR is used unless it is unset or empty; mkdtemp replaces the XXXXXX in the string
        // itself and creates the folder.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvrfuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) fail("no scratch folder");
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing during destruction.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

const std::string& scratchFolder() {
    // A function-local static is created on first call and destroyed at normal exit; std::abort
    // runs no static destructors, so the folder stays after a failed check.
    static const ScratchFolder folder;
    return folder.path;
}

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // A file that cannot be opened or fully written aborts the run.
    if (!out) fail("cannot write a scratch file");
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing or unreadable file gives an empty vector instead of failing; otherwise tellg at
    // the end gives the size.
    Bytes bytes(in ? size_t(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

}  // namespace qvr::fuzz

// libFuzzer calls this before it reads its own flags.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string_view argument = (*argv)[i];
        // Matches by prefix: "-make_seeds=corpus" writes corpus/seed-0 onward and exits before
        // libFuzzer starts fuzzing.
        if (argument.substr(0, qvr::fuzz::kMakeSeeds.size()) == qvr::fuzz::kMakeSeeds) {
            qvr::fuzz::writeSeeds(std::string(argument.substr(qvr::fuzz::kMakeSeeds.size())));
            std::exit(0);
        }
    }
    return 0;
}
