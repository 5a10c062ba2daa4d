/*
 * Packs drawn skin files into zip archives and installs the bundled ones into the skins folder.
 * Every entry carries the same fixed time stamp. installSkinPackage checks for an existing name
 * before it creates the folder or calls draw. installBundledSkinPackages installs nothing when
 * DEFAULT.ZIP is already present.
 */
#include "skin/skin_package.h"

#include "archive/zip_archive.h"
#include "platform/file_system.h"

namespace qvr {
namespace {

// 2024-01-01 12:00:00: a fixed time, so that the same pictures always make the same archive.
constexpr uint32_t kPackageDosTime = (44u << 9 | 1u << 5 | 1u) << 16 | (12u << 11);

}  // namespace

bool writeSkinPackage(const std::string& path, const std::vector<SkinFile>& files) {
    ZipWriter zip(path);
    if (!zip.isOpen()) return false;
    // The first entry that fails stops the write and returns false without reaching close.
    for (const SkinFile& file : files)
        if (!zip.addEntry(file.name, file.data.data(), file.data.size(), kPackageDosTime))
            return false;
    // The archive counts as written only when closing it succeeds.
    return zip.close().ok();
}

SkinInstallResult installSkinPackage(const std::string& skinsDirectory, const std::string& fileName,
                                     const std::function<std::vector<SkinFile>()>& draw) {
    // This check comes first, so draw is never called for a name that is already taken.
    if (platform::resolveName(skinsDirectory, fileName)) return SkinInstallResult::alreadyThere;
    if (!platform::createFolder(skinsDirectory)) return SkinInstallResult::failed;
    return writeSkinPackage(platform::joinPath(skinsDirectory, fileName), draw())
               ? SkinInstallResult::installed
               : SkinInstallResult::failed;
}

void installBundledSkinPackages(const std::string& skinsDirectory,
                                const std::vector<BundledSkin>& skins) {
    // When DEFAULT.ZIP exists, no bundled skin is installed, even one the folder lacks.
    if (platform::resolveName(skinsDirectory, kDefaultSkinFile)) return;
    for (const BundledSkin& skin : skins)
        installSkinPackage(skinsDirectory, skin.fileName, skin.draw);
}

}  // namespace qvr
