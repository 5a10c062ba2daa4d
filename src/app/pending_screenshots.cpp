/*
 * Keeps a journal of emulator screenshots left in the save folder whose snapshot could not be
 * written, so that a later launch converts them. The journal holds the save folder, then one
 * triple per screenshot: file name, game file name and a size:time identity. Loading drops the
 * whole journal when it belongs to another folder, and drops each record whose file changed or
 * vanished. recordPendingScreenshots appends to it after a run; convertPendingScreenshots retries
 * it before a run and rewrites it with what still failed.
 */
#include "app/pending_screenshots.h"

#include <map>

#include "app/journal_file.h"
#include "app/snapshot_conversion.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kJournalMark[] = "QVR screenshots to convert 1";
constexpr char kJournalName[] = "qvr-pending-screenshots.journal";

struct PendingScreenshot {
    std::string name;
    std::string gameFileName;
    std::string identity;  // size and time of the file: a file of the same name made later is
                           // not taken for it
};

// A size of 2048 and a time of 1234 give "2048:1234". The result is empty when either cannot be
// read, and loadPending never matches an empty identity.
std::string identityOf(const std::string& path) {
    const auto size = platform::fileSize(path);
    const auto modified = platform::fileModified(path);
    if (!size || !modified) return {};
    return std::to_string(*size) + ":" + std::to_string(*modified);
}

// The records of `saveFolder` whose screenshots are still there as they were.
std::vector<PendingScreenshot> loadPending(const std::string& journalPath,
                                           const std::string& saveFolder) {
    std::vector<PendingScreenshot> pending;
    const auto fields = readJournal(journalPath, kJournalMark);
    // Needs the folder field plus whole triples: 7 fields (folder and two records) pass, 6 do not.
    // A journal of another save folder is ignored whole.
    if (!fields || fields->empty() || (fields->size() - 1) % 3 != 0 ||
        !platform::sameFolder(fields->front(), saveFolder))
        return pending;
    for (size_t i = 1; i < fields->size(); i += 3) {
        PendingScreenshot screenshot{(*fields)[i], (*fields)[i + 1], (*fields)[i + 2]};
        // A name holding a slash is skipped, so a record only ever names a file directly in the
        // save folder.
        if (screenshot.name.find('/') != std::string::npos) continue;
        const std::string now = identityOf(platform::joinPath(saveFolder, screenshot.name));
        if (!now.empty() && now == screenshot.identity) pending.push_back(std::move(screenshot));
    }
    return pending;
}

void savePending(const std::string& journalPath, const std::string& saveFolder,
                 const std::vector<PendingScreenshot>& pending) {
    // With nothing pending the journal is deleted rather than written empty, so the fileExists
    // check in convertPendingScreenshots can tell when there is no work.
    if (pending.empty()) {
        platform::deleteFile(journalPath);
        return;
    }
    std::vector<std::string> fields = {saveFolder};
    for (const PendingScreenshot& screenshot : pending)
        fields.insert(fields.end(),
                      {screenshot.name, screenshot.gameFileName, screenshot.identity});
    writeJournal(journalPath, kJournalMark, fields, platform::Durability::cached);
}

}  // namespace

std::string pendingScreenshotsPath(const std::string& programFolder) {
    return platform::joinPath(programFolder, kJournalName);
}

void recordPendingScreenshots(const std::string& journalPath, const std::string& saveFolder,
                              const std::string& gameFileName,
                              const std::vector<std::string>& names) {
    // Records that still match are kept and the new names are appended to them. The records of
    // another folder are dropped, because the journal holds one save folder.
    std::vector<PendingScreenshot> pending = loadPending(journalPath, saveFolder);
    for (const std::string& name : names)
        pending.push_back({name, gameFileName, identityOf(platform::joinPath(saveFolder, name))});
    savePending(journalPath, saveFolder, pending);
}

int convertPendingScreenshots(const std::string& journalPath, const std::string& saveFolder,
                              const std::string& snapshotFolder, SnapImageType type) {
    // With no journal there is nothing to retry: 0, and nothing is loaded.
    if (!platform::fileExists(journalPath)) return 0;
    // Grouped by game so that each game's screenshots go through a single convertScreenshots call
    // with that game's file name.
    std::map<std::string, std::vector<std::string>> byGame;
    for (const PendingScreenshot& screenshot : loadPending(journalPath, saveFolder))
        byGame[screenshot.gameFileName].push_back(screenshot.name);
    std::vector<PendingScreenshot> stillPending;
    int converted = 0;
    for (const auto& [game, names] : byGame) {
        const ScreenshotConversion conversion =
            convertScreenshots(saveFolder, names, snapshotFolder, game, type);
        converted += conversion.converted;
        // Only the screenshots whose snapshot again could not be written stay pending, each with a
        // fresh identity; the rest leave the journal.
        for (const std::string& name : conversion.notWritten)
            stillPending.push_back({name, game, identityOf(platform::joinPath(saveFolder, name))});
    }
    savePending(journalPath, saveFolder, stillPending);
    return converted;
}

}  // namespace qvr
