#pragma once
// The subcommands of qvrtool. Each takes the arguments after its name and returns the
// program's exit code; to add one, write its function in a file of its own and add a row to
// the table in qvrtool.cpp.
#include <iosfwd>
#include <string>
#include <vector>

namespace qvr::tool {

using Arguments = std::vector<std::string>;
using CommandFunction = int (*)(const Arguments& arguments, std::ostream& out, std::ostream& err);

// Exit codes shared by the commands.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // some input could not be processed
inline constexpr int kExitUsage = 2;    // the command line was wrong
// Another QVR (the window or qvrtool) is using the home, or another launch plays from the save
// folder: nothing was changed; try again later. The value of EX_TEMPFAIL.
inline constexpr int kExitBusy = 75;

// qvrtool info [--name NAME] FILE...: what the analysis finds in each raw image file.
int infoCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kInfoUsage;

// qvrtool scan [HOME OPTIONS]: the library scan, writing qvr.dat.
int scanCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kScanUsage;

// qvrtool report [--jap | --non-jap] [HOME OPTIONS]: the ROM report from qvr.dat.
int reportCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kReportUsage;

// qvrtool launch [--home DIR] GAME: one game played as the window launches it.
int launchCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kLaunchUsage;

// qvrtool compress [--dry-run] [--home DIR]: the Compress button's work, or what it would do.
int compressCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kCompressUsage;

// qvrtool list [--json] [--favourites] [--recent N] [--home DIR]: the listed games.
int listCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
extern const char* const kListUsage;

}  // namespace qvr::tool
