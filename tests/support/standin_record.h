#pragma once
// The stand-in emulators built for tests (below QVR_STANDIN_DIR) and the record each one
// writes of how it was started (the format is described in tools/standin/standin_record.h).
#include <optional>
#include <string>
#include <vector>

namespace qvr::test {

// The built stand-in at `relative` below the stand-in folder, e.g. "win/ZSNESW.EXE" (script
// running the native stand-in as the Windows build), "dos/ZSNES.EXE", "wine/ZSNESW.EXE" (a
// real Windows program), "dosbox/ZSNES.EXE" (a real DOS program).
std::string standinPath(const std::string& relative);

struct StandinRecord {
    bool found = false;  // the record file was there
    std::string workingFolder;
    std::string build;
    std::optional<std::string> saveDirectory;
    std::vector<std::string> arguments;  // native stand-in
    std::string commandLine;             // Windows stand-in
    std::string commandTail;             // DOS stand-in
    std::optional<int> exitCode;         // Windows and DOS stand-ins
};

// Reads a record; a CR before a line end is dropped (the DOS stand-in may write CR LF).
StandinRecord readStandinRecord(const std::string& path);

}  // namespace qvr::test
