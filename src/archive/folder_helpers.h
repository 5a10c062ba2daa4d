#pragma once
// Folder and archive operations shared by start-up and shutdown, the library scan, the launch
// step, compression and the skins.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

// Archives QVR wrote itself (a save archive may hold a recorded movie of any size) are
// extracted whole; a cap belongs to archives from elsewhere, such as skins.
inline constexpr uint64_t kNoEntrySizeLimit = std::numeric_limits<uint64_t>::max();

// Deletes every file directly in `folder` (read-only ones too); with `removeFolder`, then removes
// the folder, which fails silently while it still holds a subfolder. Links are never followed:
// when `folder` itself is a link nothing is deleted or removed, and a link inside it is deleted
// itself, never what it points to. Failures are ignored.
void emptyFolder(const std::string& folder, bool removeFolder);

// The file name an archive entry may be written under: the last component of its name, whichever
// separator the archive used and without a drive, so nothing lands outside the target folder.
// Empty when no usable name is left (an empty or dot name).
std::string safeEntryName(const std::string& entryName);

enum class ExtractResult {
    complete,     // every entry is in the folder (or was kept newer there)
    noArchive,    // no archive, or one without entries: nothing was written
    incomplete,   // an entry could not be read or verified, or its name is refused by the file
                  // system: the archive is damaged
    writeFailed,  // the folder took no more (no space, no permission): the archive may be
                  // whole; the extraction stopped at that entry
};

// What an extraction did, for a caller that must undo it or name the cause.
struct ExtractReport {
    int writeError = 0;                // errno of the failed write, with writeFailed
    std::string failedEntry;           // the entry whose file was not written, with writeFailed
    std::vector<std::string> created;  // files that were not in the folder before
};

// What an entry does to a file of its name that is already in the folder.
enum class ExistingFile {
    replace,    // the entry's bytes replace it
    keepNewer,  // it stays when its DOS date and time is later than the entry's: a file left
                // loose by a packing that failed is newer than the archive's copy, while one
                // extracted earlier carries the entry's own time
};

// Writes every entry of the zip archive as a file into `targetFolder`, carrying the entry's time
// stamp and no wider permissions than the archive's. Only the last component of an entry's name
// is used (an empty or dot name is skipped); an existing file of the same name in another case
// is replaced under its own name, a link of that name is replaced itself. Entries of any size
// are streamed through a temporary file that takes the file's name only once the entry has
// verified. An entry that cannot be read or verified, or is larger than `maxEntrySize`, ends
// the extraction and leaves no file of its own; so does a write the folder refuses (writeFailed);
// an entry whose name the file system refuses is skipped.
ExtractResult ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                             uint64_t maxEntrySize = kNoEntrySizeLimit,
                             ExistingFile existing = ExistingFile::replace,
                             ExtractReport* report = nullptr);

// The last-write time, as a DOS date and time, of the first entry matching `path` (its last
// component may hold wildcards), or nullopt when nothing matches.
std::optional<uint32_t> fileDosTime(const std::string& path);

}  // namespace qvr
