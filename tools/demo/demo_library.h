#pragma once
// The demo's ROM collection: small homebrew-style cartridges made in code, in every form a
// real collection holds them (raw images of both memory maps, one with a copier header, a zip,
// a gzip file, a split set, one image twice, and a zip cut short by a broken download).
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace qvr::demo {

// What a scan of the demo collection finds.
inline constexpr int kDemoGames = 9;
inline constexpr int kDemoUniqueGames = 8;
inline constexpr int kDemoJapaneseGames = 2;
inline constexpr int kDemoProblemArchives = 1;
// Paths below the ROM folder.
inline constexpr const char* kDemoDuplicateOriginal = "Star Pilot.smc";
inline constexpr const char* kDemoDuplicateCopy = "Backup/Star Pilot (copy).sfc";
inline constexpr const char* kDemoDamagedZip = "Broken Download.zip";

// Writes the collection into `romFolder` (created with its subfolders). The first failed
// write ends it and is returned.
platform::WriteResult writeDemoLibrary(const std::string& romFolder);

// The files writeDemoLibrary writes, below the ROM folder.
std::vector<std::string> demoLibraryFiles();

}  // namespace qvr::demo
