#pragma once
// What a stand-in emulator was started with, written for tests to read back. One fact a line,
// a tag, one blank and the text as it came, in this order:
//   cwd <working folder>
//   build dos | windows
//   savedir <SAVEDIRECTORY as the settings file holds it>   (left out when there is none)
//   arg <argument>                                        (one line for each, argv[0] left out)
// The Windows and DOS stand-ins write the same tags, with "cmdline <command line>" and
// "tail <command tail>" in place of the arguments, and "exit <code>" last.
#include <string>
#include <vector>

namespace qvr::standin {

class StandinSession;

// False when the file cannot be written.
bool writeStandinRecord(const std::string& path, const StandinSession& session,
                        const std::vector<std::string>& arguments);

}  // namespace qvr::standin
