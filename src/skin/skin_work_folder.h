#pragma once
// The folder in the save folder that holds the current skin's extracted files. It is emptied
// and refilled for every skin applied, and removed at shutdown. It is never taken through a
// link: a link planted under its name would turn the emptying and the extraction towards
// another folder.
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace qvr {

inline std::string skinWorkFolder(const std::string& saveDirectory) {
    return platform::joinPath(saveDirectory, "qvrskintmp");
}

// No skin file comes near this; a larger entry is damage and ends the extraction.
inline constexpr uint64_t kMaxSkinEntrySize = uint64_t(16) << 20;

// True when `path` is a folder itself, not a link to one.
bool isRealFolder(const std::string& path);

enum class SkinWorkFolderResult {
    filled,       // emptied and the package's entries extracted (as many as could be read)
    refusedLink,  // the folder's name is a link: nothing was deleted or written
    notCreated,   // the folder is missing and cannot be created
};

// Empties the work folder (creating it when missing) and extracts the skin package into it.
// Every entry lands in the folder under the last component of its name, whatever the archive
// says; a package that cannot be read leaves the folder empty.
SkinWorkFolderResult refillSkinWorkFolder(const std::string& workFolder,
                                          const std::string& packagePath);

// Empties and removes the work folder; a link under its name is left alone.
void removeSkinWorkFolder(const std::string& workFolder);

}  // namespace qvr
