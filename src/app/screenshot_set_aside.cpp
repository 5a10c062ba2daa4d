/*
 * Moves the emulator's screenshots aside for a run and back afterwards, with a journal that lets a
 * later start finish the job after a kill. setAsideScreenshots makes a fresh folder, writes the
 * journal and only then moves the files. restoreScreenshots moves them back, then drops the folder
 * and journal. restoreInterruptedSetAside rebuilds the set-aside from the journal and checks the
 * folder it names first.
 */
#include "app/screenshot_set_aside.h"

#include <algorithm>
#include <filesystem>

#include "app/journal_file.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kSetAsideFolderPrefix[] = "qvrpictmp-";
constexpr char kJournalMark[] = "QVR screenshots set aside 1";
constexpr char kJournalName[] = "qvr-screenshots.journal";

std::vector<std::string> screenshotNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::findFiles(folder, kScreenshotPattern))
        if (!entry.isFolder) names.push_back(entry.name);
    return names;
}

// A name holding a slash, or one outside the screenshot pattern, makes the whole record not ours.
bool isScreenshotName(const std::string& name) {
    return name.find('/') == std::string::npos && platform::wildcardMatch(kScreenshotPattern, name);
}

// A real folder, not a link to one.
bool isRealFolder(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link reports symlink rather than directory; an
    // error gives a type other than directory, hence false.
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::directory;
}

}  // namespace

std::string setAsideJournalPath(const std::string& programFolder) {
    return platform::joinPath(programFolder, kJournalName);
}

SetAsideScreenshots setAsideScreenshots(const std::string& saveFolder,
                                        const std::string& journalPath) {
    SetAsideScreenshots setAside{{}, screenshotNames(saveFolder)};
    // An empty result has no folder, which restoreScreenshots takes as nothing to do.
    if (setAside.names.empty()) return {};
    const auto made = platform::makeUniqueFolder(saveFolder, kSetAsideFolderPrefix);
    if (!made) return {};
    const std::string folder = *made;
    setAside.folder = folder;
    // Journal fields in order: save folder, set-aside folder, then each name, as
    // restoreInterruptedSetAside reads them back.
    std::vector<std::string> fields = {saveFolder, folder};
    fields.insert(fields.end(), setAside.names.begin(), setAside.names.end());
    // Without the record the screenshots are still safe in their folder, only not put back by
    // itself after a kill.
    writeJournal(journalPath, kJournalMark, fields, platform::Durability::cached);
    for (const std::string& name : setAside.names)
        platform::moveFile(platform::joinPath(saveFolder, name), platform::joinPath(folder, name));
    return setAside;
}

void restoreScreenshots(const std::string& saveFolder, const SetAsideScreenshots& setAside,
                        const std::string& journalPath) {
    if (setAside.folder.empty()) return;
    for (const std::string& name : setAside.names) {
        // A name taken again in the save folder stays set aside, and removeFolder then fails and
        // keeps the folder.
        if (platform::resolveName(saveFolder, name)) continue;
        platform::moveFile(platform::joinPath(setAside.folder, name),
                           platform::joinPath(saveFolder, name));
    }
    // Fails, as it should, while anything is left in it.
    platform::removeFolder(setAside.folder);
    platform::deleteFile(journalPath);
}

void restoreInterruptedSetAside(const std::string& journalPath) {
    if (!platform::fileExists(journalPath)) return;
    const auto fields = readJournal(journalPath, kJournalMark);
    // A record that does not read or lacks both folders is dropped; exactly two fields give an
    // empty name list.
    if (!fields || fields->size() < 2) {
        platform::deleteFile(journalPath);
        return;
    }
    const std::string& saveFolder = (*fields)[0];
    SetAsideScreenshots setAside{(*fields)[1], {fields->begin() + 2, fields->end()}};
    const std::string folderName = platform::baseName(setAside.folder);
    const bool ours = folderName.rfind(kSetAsideFolderPrefix, 0) == 0 &&
                      platform::sameFolder(platform::folderOf(setAside.folder), saveFolder) &&
                      std::all_of(setAside.names.begin(), setAside.names.end(), isScreenshotName) &&
                      isRealFolder(setAside.folder);
    if (!ours) setAside.folder.clear();
    restoreScreenshots(saveFolder, setAside, journalPath);
    // Needed when the folder was cleared: restoreScreenshots then returns before deleting the
    // journal.
    platform::deleteFile(journalPath);
}

}  // namespace qvr
