#pragma once
// The thin layer over the operating system's file system. File names are compared without
// regard to case everywhere (name_case.h), as on the system QVR was first written for: every
// wildcard search and every "does a file of this name exist / open this name" goes through
// the helpers below. Names are bytes, passed through unchanged.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qvr::platform {

struct DirEntry {
    std::string name;  // name as stored on disk
    bool isFolder = false;
    uint64_t size = 0;  // bytes, for files
    std::time_t modified = 0;
};

// Path joining with the platform separator ('/' here).
std::string joinPath(const std::string& folder, const std::string& name);
// Last component of a path ("a/b/c.smc" -> "c.smc").
std::string baseName(const std::string& path);
// Folder part of a path, without trailing separator ("a/b/c.smc" -> "a/b"; "c.smc" -> "").
std::string folderOf(const std::string& path);
// The path without separators at its end, but the root stays "/" ("a/b//" -> "a/b").
std::string withoutTrailingSeparators(std::string path);

// True for a path that does not depend on the current folder: one from the root here; on
// Windows one from a drive's root ("C:/games", either slash) or a network share.
bool isAbsolutePath(const std::string& path);

// Case-insensitive wildcard match ('*' and '?', nameMatches); "*.*" also matches names without a
// dot.
bool wildcardMatch(const std::string& pattern, const std::string& name);

// Entries of `folder` whose names match `pattern`, in the order the folder listing returns them;
// "." and ".." are never returned. When names differ only in case, all are returned; callers
// that want one take the first. An unreadable folder yields an empty list. Links are followed to
// files only: a link to a folder, or one that dangles or loops, is left out, so no walk over the
// results can run into a link loop.
std::vector<DirEntry> findFiles(const std::string& folder, const std::string& pattern);

// The path of the entry in `folder` whose name equals `name` without regard to case (the
// first the listing returns), or nullopt.
std::optional<std::string> resolveName(const std::string& folder, const std::string& name);
// Same, for a full path: only the last component is matched case-insensitively.
std::optional<std::string> resolvePath(const std::string& path);

bool fileExists(const std::string& path);    // regular file (exact name)
bool folderExists(const std::string& path);  // folder (exact name)
// Two paths name the same folder: the same one on disk when both exist (through links and
// other spellings too), else the same text once "." and ".." and doubled separators are gone.
bool sameFolder(const std::string& a, const std::string& b);
std::optional<uint64_t> fileSize(const std::string& path);
std::optional<std::time_t> fileModified(const std::string& path);

// "Set the attributes to normal": makes the file writable by its owner (a link is left as it
// is: replacing or deleting it needs nothing of its target). False when it fails.
bool setNormalAttributes(const std::string& path);
bool isReadOnly(const std::string& path);
// Clears the owner's write permission (used by tests and to mirror a read-only attribute).
bool setReadOnly(const std::string& path);

// Moves a file; fails (and changes nothing) when the target exists.
bool moveFile(const std::string& from, const std::string& to);
// Copies a file; `overwrite` false fails when the target exists.
bool copyFile(const std::string& from, const std::string& to, bool overwrite);
bool deleteFile(const std::string& path);
// Creates one folder; true when it was created or already exists as a folder.
bool createFolder(const std::string& path);
// Removes an empty folder.
bool removeFolder(const std::string& path);
// Creates a new folder of our own in `parent`, named `prefix` followed by six random letters
// and digits: made exclusively (never an existing folder or a link), readable by the user
// alone. Its path, or nullopt with errno saying why.
std::optional<std::string> makeUniqueFolder(const std::string& parent, const std::string& prefix);
// True when `path` is a real folder (not a link) of the current user that no one else may
// enter: one that makeUniqueFolder could have made.
bool isOwnPrivateFolder(const std::string& path);

std::string currentFolder();
bool setCurrentFolder(const std::string& path);

// DOS date and time (FAT layout: date in the high 16 bits, time in the low 16 bits, 2-second
// steps) of a time in local time, and back.
uint32_t toDosDateTime(std::time_t t);
std::time_t fromDosDateTime(uint32_t dosDateTime);
// Sets a file's modification time.
bool setFileModified(const std::string& path, std::time_t t);

// True when the path lies on a CD-ROM drive: its mount has file system iso9660 or udf, or is
// mounted read-only.
bool isCdRomDrive(const std::string& path);

// Flushes everything written to the file system that holds `path` to the disk: one flush for
// many files written `Durability::cached`. False when it fails.
bool flushFileSystem(const std::string& path);

// Reads a whole file; nullopt when it cannot be opened or read. `maxSize` caps what is read:
// a larger file yields nullopt.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  uint64_t maxSize = uint64_t(1) << 31);

}  // namespace qvr::platform
