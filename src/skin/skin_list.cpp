/*
 * Builds the skin dialog's list and looks names up in it. For each zip in the skins folder, the
 * SKIN.DAT at the archive's root is read. The first AUTHOR and SKINNAME lines of that text decide
 * whether the skin is listed and under what name. The list is then sorted by display name, and
 * findSkinEntry searches it for the current skin.
 */
#include "skin/skin_list.h"

#include <algorithm>
#include <cstdint>

#include "archive/zip_archive.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "skin/skin_dat.h"
#include "skin/skin_loader.h"

namespace qvr {
namespace {

// SKIN.DAT from the archive's root: the first entry whose whole name is SKIN.DAT in any case.
std::optional<std::string> readSkinDat(const std::string& zipPath) {
    UnzipArchive archive(zipPath);
    if (!archive.isOpen()) return std::nullopt;
    for (ZipResult step = archive.goToFirst(); step.ok(); step = archive.goToNext()) {
        const auto info = archive.currentInfo();
        // An entry whose information cannot be read ends the search for the whole archive; it is
        // not skipped.
        if (!info) return std::nullopt;
        // The whole entry name is compared, so a SKIN.DAT inside a subfolder of the archive does
        // not count.
        if (!platform::equalsIgnoreCase(info->name, kSkinDatName)) continue;
        std::vector<uint8_t> text;
        // The read is limited to kMaxSkinDatSize; a failed read drops the skin.
        if (!archive.readCurrent(text, kMaxSkinDatSize).ok()) return std::nullopt;
        return std::string(text.begin(), text.end());
    }
    return std::nullopt;
}

std::string withoutZipExtension(const std::string& zipFile) {
    const size_t dot = zipFile.rfind('.');
    // "Blue.Zip" gives "Blue", while ".zip" has its dot at 0 and stays as it is.
    return dot == std::string::npos || dot == 0 ? zipFile : zipFile.substr(0, dot);
}

}  // namespace

std::optional<SkinListEntry> describeSkin(const std::string& skinsDirectory,
                                          const std::string& zipFile) {
    const std::optional<std::string> skinDat =
        readSkinDat(platform::joinPath(skinsDirectory, zipFile));
    if (!skinDat) return std::nullopt;
    const SkinDatEntry author = firstSkinDatEntry(*skinDat, "AUTHOR");
    const SkinDatEntry name = firstSkinDatEntry(*skinDat, "SKINNAME");
    // An absent line is accepted and falls back below; only a malformed first line rejects the
    // skin.
    if (author.form == SkinDatForm::malformed || name.form == SkinDatForm::malformed)
        return std::nullopt;
    SkinListEntry entry;
    entry.displayName =
        name.form == SkinDatForm::wellFormed ? name.value : withoutZipExtension(zipFile);
    entry.zipFile = zipFile;
    if (author.form == SkinDatForm::wellFormed) entry.author = author.value;
    return entry;
}

std::vector<SkinListEntry> listSkins(const std::string& skinsDirectory) {
    std::vector<SkinListEntry> entries;
    for (const platform::DirEntry& file : platform::findFiles(skinsDirectory, "*.zip")) {
        if (file.isFolder) continue;
        if (auto entry = describeSkin(skinsDirectory, file.name)) entries.push_back(*entry);
    }
    // A stable sort keeps the findFiles order among names that differ only in case.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SkinListEntry& a, const SkinListEntry& b) {
                         return platform::lessIgnoreCase(a.displayName, b.displayName);
                     });
    return entries;
}

std::optional<size_t> findSkinEntry(const std::vector<SkinListEntry>& entries,
                                    const std::string& skinName) {
    // The current skin itself comes first: a longer name that begins with it is another skin.
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const SkinListEntry& entry) {
        return entry.displayName == skinName;
    });
    // The exact match is case-sensitive, unlike the prefix search that follows.
    if (same != entries.end()) return size_t(same - entries.begin());
    for (size_t step = 1; step <= entries.size(); ++step) {
        // The step runs from 1 to n, so the index visits 1, 2, …, n-1 and then 0. With three
        // entries the order is 1, 2, 0. An empty list never enters the loop, so there is no modulo
        // by zero.
        const size_t index = step % entries.size();
        if (platform::startsWithIgnoreCase(entries[index].displayName, skinName)) return index;
    }
    return std::nullopt;
}

}  // namespace qvr
