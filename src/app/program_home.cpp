/*
 * Chooses the program's home folder from gathered facts, in a fixed order of preference, and
 * creates it. currentHomeFacts reads the environment and the file system. chooseProgramHome
 * applies the rule to those facts alone and touches nothing on disk. establishProgramHome joins
 * the two and fails when the folder still does not exist afterwards.
 */
#include "app/program_home.h"

#include <filesystem>

#include "archive/folder_path.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace qvr {

const char* const kProgramHomeHelp =
    "QVR keeps qvr.cfg, qvr.dat and its first-run GAMES, SAVE, SNAP and SKINS folders in its\n"
    "home folder: $QVR_HOME when it is set; otherwise the current folder when it already holds\n"
    "qvr.cfg; otherwise $XDG_DATA_HOME/qvr (by default ~/.local/share/qvr), created on first\n"
    "start.\n";

namespace {

std::string absoluteAgainst(const std::string& path, const std::string& base) {
    std::filesystem::path p(path);
    // With base "/games", the relative path "home" becomes "/games/home". Normalizing then drops
    // "." and ".." parts before trailing separators are stripped.
    if (p.is_relative()) p = std::filesystem::path(base) / p;
    return platform::withoutTrailingSeparators(p.lexically_normal().string());
}

}  // namespace

ProgramHome chooseProgramHome(const HomeFacts& facts) {
    if (facts.qvrHome)
        return {absoluteAgainst(*facts.qvrHome, facts.startFolder), HomeSource::environment};
    if (facts.startFolderHasSettings) return {facts.startFolder, HomeSource::startFolder};
    // The base "/" only matters when the data folder itself is relative.
    if (facts.userDataFolder)
        return {absoluteAgainst(platform::joinPath(*facts.userDataFolder, "qvr"), "/"),
                HomeSource::userData};
    return {facts.startFolder, HomeSource::startFolder};
}

HomeFacts currentHomeFacts() {
    HomeFacts facts;
    facts.qvrHome = platform::environmentVariable("QVR_HOME");
    // An empty $QVR_HOME counts as unset, so the remaining rules decide.
    if (facts.qvrHome && facts.qvrHome->empty()) facts.qvrHome.reset();
    facts.startFolder = platform::currentFolder();
    facts.startFolderHasSettings = !platform::findFiles(facts.startFolder, "qvr.cfg").empty();
    facts.userDataFolder = platform::userDataFolder();
    return facts;
}

std::optional<ProgramHome> establishProgramHome() {
    ProgramHome home = chooseProgramHome(currentHomeFacts());
    createFolderPath(home.folder);
    // Whether createFolderPath worked is judged by whether the folder exists afterwards.
    if (!platform::folderExists(home.folder)) return std::nullopt;
    return home;
}

}  // namespace qvr
