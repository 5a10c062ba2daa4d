// qvrtool: QVR's core operations from the command line.
#include <iostream>
#include <string_view>

#include "app/program_home.h"
#include "rom/format_text.h"
#include "tool/commands.h"

namespace qvr::tool {
namespace {

// Dispatches on qvrtool's first argument: run answers --help and --version itself, and otherwise
// finds the command of that name in kCommands and passes it the remaining arguments with standard
// output and error. Each Command pairs a name with a reference to its usage text and its function,
// and printUsage joins all the usage texts into the general help. No argument at all, or an
// unknown name, prints to standard error and returns the usage exit code.
struct Command {
    std::string_view name;
    const char* const& usage;
    CommandFunction run;
};

const Command kCommands[] = {
    {"info", kInfoUsage, infoCommand},
    {"scan", kScanUsage, scanCommand},
    {"report", kReportUsage, reportCommand},
    {"launch", kLaunchUsage, launchCommand},
    {"compress", kCompressUsage, compressCommand},
    {"list", kListUsage, listCommand},
};

void printUsage(std::ostream& out) {
    out << "Usage: qvrtool COMMAND [ARGUMENTS...]\n"
           "       qvrtool COMMAND --help\n\n"
           "Commands:\n";
    // Each usage text carries its own indented description and ends in a newline, so only the
    // first line of each needs the two-space indent.
    for (const Command& command : kCommands) out << "  " << command.usage;
    out << "\nOptions:\n  -h, --help  show this help\n  --version   show the version\n\n"
        << kProgramHomeHelp
        << "\nscan, launch and compress (but with --dry-run) use the home as the window does and\n"
           "not beside it: while the window or another of them has the home open they change\n"
           "nothing and exit with code 75. info and compress --dry-run only read, and report\n"
           "writes nothing but its report: they run at any time.\n";
}

int run(const Arguments& arguments) {
    if (arguments.empty()) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h") {
        printUsage(std::cout);
        return kExitSuccess;
    }
    if (name == "--version") {
        std::cout << "qvrtool " << QVR_VERSION << "\n";
        return kExitSuccess;
    }
    // Only the first argument picks the command; everything after it, including a later --help,
    // goes to that command.
    for (const Command& command : kCommands)
        if (command.name == name)
            return command.run(Arguments(arguments.begin() + 1, arguments.end()), std::cout,
                               std::cerr);
    std::cerr << "qvrtool: unknown command \"" << qvr::visibleText(name)
              << "\" (try qvrtool --help)\n";
    return kExitUsage;
}

}  // namespace
}  // namespace qvr::tool

int main(int argc, char** argv) {
    // argv[0] is dropped, so the range is empty when qvrtool is run with no arguments.
    return qvr::tool::run(qvr::tool::Arguments(argv + 1, argv + argc));
}
