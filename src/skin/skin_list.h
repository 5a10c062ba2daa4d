#pragma once
// The skins the skin dialog offers: every zip archive in the skins folder whose root holds a
// SKIN.DAT, listed by its display name.
#include <optional>
#include <string>
#include <vector>

namespace qvr {

struct SkinListEntry {
    std::string displayName;            // SKINNAME, or the file name without ".zip"
    std::string zipFile;                // file name in the skins folder
    std::optional<std::string> author;  // AUTHOR, absent when the skin names none
};

// One skin archive as the dialog judges it: nullopt when it cannot be read, has no SKIN.DAT at
// its root, or when the first AUTHOR or SKINNAME line of its SKIN.DAT is malformed. A skin
// without a SKINNAME line is listed under its file name without the ".zip".
std::optional<SkinListEntry> describeSkin(const std::string& skinsDirectory,
                                          const std::string& zipFile);

// Every skin of the folder ("*.zip", any case), each archive judged by itself, sorted by display
// name without regard to case.
std::vector<SkinListEntry> listSkins(const std::string& skinsDirectory);

// The entry whose display name is `skinName`; when none is, the entry whose display name begins
// with `skinName` (without regard to case), searched from the second entry on and wrapping round
// to the first; nullopt when none does.
std::optional<size_t> findSkinEntry(const std::vector<SkinListEntry>& entries,
                                    const std::string& skinName);

}  // namespace qvr
