#pragma once
// The name rules of the library scan: which files and archive members are ROM images, how
// compressed single files give back the name of their image, and how split images name their
// parts. All tests are on ASCII upper-cased names, as the scan has always compared them.
#include <string>
#include <string_view>

namespace qvr {

// Counts toward a folder's progress range: a ROM, split, zip or compressed file name.
bool countsTowardProgress(const std::string& name);

enum class CompressedKind { none, singleImage, numberedSet };
// A gzip-compressed image file: one image (GAME.SMZ) or the first file of a numbered set
// (GAME.1Z). Other names are none.
CompressedKind compressedFileKind(const std::string& name);
// The compressed file's name with the uncompressed extension restored: GAME.SMZ -> GAME.SMC,
// game.jaz -> game.jap, GAME.04Z -> GAME.048.
std::string restoredImageName(const std::string& name);

// The text after the last dot contains no letter (GAME.1, GAME.048); a name without a dot has
// no extension.
bool hasNumericExtension(const std::string& name);
// A Game Doctor name (.048, .058, .078): numbered, yet one whole image.
bool hasGameDoctorExtension(const std::string& name);
// A zip member that holds a ROM image; other members (folder entries too) are skipped unread.
bool isZipRomMember(const std::string& name);
// A later member that makes a zip one with several ROMs (while no split set is being read).
bool isExtraZipRom(const std::string& name);
// The same inside a split set whose first part is `firstPart`.
bool isExtraZipRomInSplitSet(const std::string& name, const std::string& firstPart);

// Part `n` of a split image: the name with everything after its last dot replaced by n
// (GAME.1, 2 -> GAME.2).
std::string splitPartName(const std::string& name, int n);
// The number of a split part when `name` is part n of the set that `firstPart` starts (the same
// text before the last dot, any case, and a plain decimal number after it); otherwise 0.
int splitPartNumber(const std::string& name, const std::string& firstPart);

}  // namespace qvr
