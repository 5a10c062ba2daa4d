/*
 * Finds built emulator programs below the folder fixed at build time and reads the line-based
 * record they write. readStandinRecord splits each line at its first space into a tag and a value
 * and copies the value into the StandinRecord field that tag names.
 */
#include "support/standin_record.h"

#include <fstream>

namespace qvr::test {

std::string standinPath(const std::string& relative) {
    return std::string(QVR_STANDIN_DIR) + "/" + relative;
}

StandinRecord readStandinRecord(const std::string& path) {
    StandinRecord record;
    std::ifstream in(path, std::ios::binary);
    // found only says whether the file opened; for a missing file the loop reads nothing and every
    // other field stays empty.
    record.found = bool(in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t blank = line.find(' ');
        std::string tag = line.substr(0, blank);
        // A line with no space is all tag and gets an empty value, e.g. "cwd" alone clears
        // workingFolder.
        std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (tag == "cwd") record.workingFolder = value;
        if (tag == "build") record.build = value;
        if (tag == "savedir") record.saveDirectory = value;
        // arg lines pile up in file order; every other tag keeps only its last value.
        if (tag == "arg") record.arguments.push_back(value);
        if (tag == "cmdline") record.commandLine = value;
        if (tag == "tail") record.commandTail = value;
        if (tag == "exit") record.exitCode = std::stoi(value);
    }
    return record;
}

}  // namespace qvr::test
