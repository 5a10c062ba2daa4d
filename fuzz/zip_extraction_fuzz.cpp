// Zip extraction into a folder, as save archives and skins are unpacked: whatever an archive
// holds (names with "..", absolute and drive paths, folder parts, dot names, case twins, lying
// sizes, bombs), nothing is written outside the target folder, nothing lands in the current
// folder, and the target holds only plain files afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "archive/folder_helpers.h"
#include "archive/zip_archive.h"
#include "support/fuzz_target.h"

namespace qvr::fuzz {
namespace {

namespace fs = std::filesystem;

// Kept small so that a bomb costs little time; the cap's logic is the same at any size.
constexpr uint64_t kEntryCap = 1 << 20;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

Bytes zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = scratchFolder() + "/seed.zip";
    {
        ZipWriter zip(path);
        for (const auto& [name, text] : entries)
            if (!zip.addEntry(name, text.data(), text.size(), 0x5A21'6000)) fail("seed entry");
        if (!zip.close().ok()) fail("seed archive");
    }
    Bytes bytes = readBytes(path);
    fs::remove(path);
    return bytes;
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    return {
        zipOf({{"GAME.SRM", "save data"}, {"GAME.ZST", "state"}}),
        zipOf({{"../escape.srm", "up"}, {"../../escape2.srm", "further up"}}),
        zipOf({{"/tmp/qvr-escape.srm", "absolute"},
               {"C:\\escape.srm", "drive"},
               {"C:escape.srm", "drive relative"},
               {"\\\\server\\share\\x.srm", "share"}}),
        zipOf({{"dir/inner.srm", "folder part"}, {"dir/", ""}, {"..", "dots"}, {".", "dot"}}),
        zipOf({{"Case.srm", "one"}, {"CASE.SRM", "two"}, {"", "empty name"}}),
        zipOf({{"zeros.bin", std::string(200000, '\0')}}),
    };
}

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    namespace fs = std::filesystem;
    static const std::string box = fuzz::scratchFolder() + "/box";
    static const std::string target = box + "/out";
    static const std::string current = box + "/current";
    static const bool ready = [] {
        fs::create_directories(target);
        fs::create_directories(current);
        // Relative names would land here if they escaped the target's path.
        return ::chdir(current.c_str()) == 0;
    }();
    fuzz::check(ready, "no scratch folders");
    const std::string archive = box + "/in.zip";
    fuzz::writeBytes(archive, data, size);
    ExtractArchive(archive, target, fuzz::kEntryCap);

    fuzz::check(fuzz::namesIn(fuzz::scratchFolder()) == std::set<std::string>{"box"},
                "a file was written beside the target's parent");
    fuzz::check(fuzz::namesIn(box) == std::set<std::string>{"current", "in.zip", "out"},
                "a file was written beside the target");
    fuzz::check(fuzz::namesIn(current).empty(), "a file was written into the current folder");
    for (const auto& entry : fs::directory_iterator(target)) {
        struct stat st {};
        fuzz::check(::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode),
                    "the target holds something other than a plain file");
        fs::remove(entry.path());
    }
    return 0;
}
