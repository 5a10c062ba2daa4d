#pragma once
// Killing qvrtool at chosen moments of a run, as a crash or a kill -9 stops it: SIGKILL, so it
// has no chance to clean up. What it has started (the emulator) runs on to its own end, and the
// tree is looked at only once every process of the run has ended.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/zip_archive.h"
#include "platform/atomic_file.h"
#include "support/file_age.h"
#include "tool/tool_process.h"

namespace qvr::test {

using KillClock = std::chrono::steady_clock;

// `count` moments from the start of a run to `reach` times its measured duration: the later
// ones find the run finished, under load as on a quiet machine.
inline std::vector<KillClock::duration> killMoments(KillClock::duration duration, int count,
                                                    double reach = 1.5) {
    std::vector<KillClock::duration> moments;
    for (int i = 0; i < count; ++i)
        moments.push_back(
            std::chrono::duration_cast<KillClock::duration>(duration * reach * i / count));
    return moments;
}

// Runs qvrtool with `arguments`, kills it after `moment` and waits for the end of every process
// it started. True when qvrtool had ended by itself before the kill.
inline bool runQvrtoolKilledAfter(const std::vector<std::string>& arguments,
                                  KillClock::duration moment, const TestFolder& output) {
    // Programs orphaned by the kill become this process's children, to be waited for.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t tool =
        startQvrtool(arguments, output.file("out"), output.file("err"), "", /*ownGroup=*/true);
    if (tool <= 0) {
        ADD_FAILURE() << "qvrtool did not start";
        return false;
    }
    std::this_thread::sleep_for(moment);
    int status = 0;
    const bool ended = waitpid(tool, &status, WNOHANG) == tool;
    if (!ended) {
        kill(tool, SIGKILL);
        waitpid(tool, &status, 0);
    }
    while (waitpid(-tool, nullptr, 0) > 0 || errno == EINTR) {
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return ended;
}

// Files below `folder` with the names of our temporary files.
inline std::vector<std::filesystem::path> temporaryFilesBelow(const std::string& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (platform::isTemporaryFileName(name)) found.push_back(entry.path());
    }
    return found;
}

// Ages every leftover below `folder` past the point where the next run may clear it; how many.
inline size_t ageLeftovers(const std::string& folder) {
    const auto leftovers = temporaryFilesBelow(folder);
    for (const auto& path : leftovers) makeOld(path.string());
    return leftovers.size();
}

// Every entry of the archive at `path` read back whole, its CRC-32 checked; nothing when the
// archive or any entry of it does not read.
inline std::optional<std::map<std::string, std::vector<uint8_t>>> archiveEntries(
    const std::string& path) {
    UnzipArchive archive(path);
    if (!archive.isOpen()) return std::nullopt;
    std::map<std::string, std::vector<uint8_t>> entries;
    ZipResult at = archive.goToFirst();
    for (; at.ok(); at = archive.goToNext()) {
        const auto info = archive.currentInfo();
        std::vector<uint8_t> bytes;
        if (!info || !archive.readCurrent(bytes, uint64_t(1) << 30).ok()) return std::nullopt;
        entries[info->name] = std::move(bytes);
    }
    if (at.status != ZipStatus::endOfList) return std::nullopt;
    return entries;
}

}  // namespace qvr::test
