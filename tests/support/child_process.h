#pragma once
// Runs an outside program for a test: its own environment changes, working folder, output
// caught in files and a time limit, after which the program and its process group are killed.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvr::test {

// Variables set for a child; an empty optional removes the variable.
using ChildEnvironment = std::map<std::string, std::optional<std::string>>;

struct ChildCommand {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no slash
    std::string workingFolder;      // empty: the test's own
    ChildEnvironment environment;
    std::string outputFile;  // stdout and stderr; empty: /dev/null
    std::chrono::seconds timeout{120};
};

struct ChildRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // 128 + signal when a signal ended it
    std::chrono::milliseconds elapsed{0};
    std::string output;  // the output file's text
};

ChildRun runChild(const ChildCommand& command);

// True when `name` is an executable file in a folder of PATH.
bool programInPath(const std::string& name);

}  // namespace qvr::test
