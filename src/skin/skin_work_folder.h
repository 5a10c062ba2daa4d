#pragma once
// The folder in the save folder that holds the current skin's extracted files. It is emptied
// and refilled for every skin applied, and emptied and removed at shutdown (emptyFolder, which
// leaves a link alone). It is never taken through a link: a link planted under its name would
// turn the extraction towards another folder.
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace qvr {

inline std::string skinWorkFolder(const std::string& saveDirectory) {
    return platform::joinPath(saveDirectory, "qvrskintmp");
}

// No skin file comes near this; a larger entry is damage and ends the extraction.
inline constexpr uint64_t kMaxSkinEntrySize = uint64_t(16) << 20;
// A whole skin (a background, 20 buttons, a logo and a no-snapshot picture, even as BMP files)
// takes a few MB; a package that unpacks to more is damaged, and what it has written stays within
// this, so a hostile package cannot fill the save folder.
inline constexpr uint64_t kMaxSkinTotalSize = uint64_t(16) << 20;

// True when `path` is a folder itself, not a link to one.
bool isRealFolder(const std::string& path);

// A file the skin uses: its description, its colours or one of its pictures (a picture's name
// followed by a dot and any extension), without regard to case. Other entries are never written.
bool isSkinFileName(const std::string& name);

enum class SkinWorkFolderResult {
    filled,       // emptied and every file of the package that the skin uses extracted
    unreadable,   // the package is missing, not an archive, damaged or larger than a skin can
                  // be: the folder holds what came before the fault (nothing when it was missing)
    notWritten,   // a file could not be written (a full disk, no permission): a passing failure
                  // that says nothing of the package; the folder is left empty
    refusedLink,  // the folder's name is a link: nothing was deleted or written
    notCreated,   // the folder is missing and cannot be created
};

// Empties the work folder (creating it when missing) and extracts the skin package into it.
// Every entry lands in the folder under the last component of its name, whatever the archive
// says; entries the skin does not use are passed over unread.
SkinWorkFolderResult refillSkinWorkFolder(const std::string& workFolder,
                                          const std::string& packagePath);

}  // namespace qvr
