#pragma once
// Writing skin packages: the skins that come with QVR are drawn by the program and packed here,
// at build time for installation and at start-up into a skins folder that lacks them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvr {

struct SkinFile {
    std::string name;  // entry name in the archive's root
    std::vector<uint8_t> data;
};

// Writes the files as a new zip archive at `path` (through a temporary file, so a failure never
// leaves half an archive). False when anything failed.
bool writeSkinPackage(const std::string& path, const std::vector<SkinFile>& files);

enum class SkinInstallResult { installed, alreadyThere, failed };

// Writes the package that `draw` makes as `fileName` into the skins folder, creating the folder
// when it is missing, unless a file of that name (in any case) is already there: a user's file
// is never replaced, and nothing is drawn for it.
SkinInstallResult installSkinPackage(const std::string& skinsDirectory, const std::string& fileName,
                                     const std::function<std::vector<SkinFile>()>& draw);

// A skin that comes with QVR: its file name in the skins folder and how it is drawn.
struct BundledSkin {
    std::string fileName;
    std::function<std::vector<SkinFile>()> draw;
};

// The first-run skin's package; its absence is what makes a skins folder new to QVR.
inline constexpr char kDefaultSkinFile[] = "DEFAULT.ZIP";

// When the skins folder holds no DEFAULT.ZIP (in any case), installs each bundled skin it lacks.
// A folder that has one is left as the user keeps it.
void installBundledSkinPackages(const std::string& skinsDirectory,
                                const std::vector<BundledSkin>& skins);

}  // namespace qvr
