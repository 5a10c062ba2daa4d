#pragma once
// The name rules of compression: which of a game's files are never packed (its ROM images,
// archives, compressed images and split parts), which names are save data that belongs to no
// game, and the names a file takes in a set-aside folder. Tests are on ASCII upper-cased names.
#include <array>
#include <string>

namespace qvr {

// The patterns of save data looked for in every folder, in this order.
inline constexpr std::array<const char*, 6> kSaveDataPatterns = {"*.SRM", "*.ZS*", "*.ZM*",
                                                                 "*.S*",  "*.CHT", "*.IPS"};

// A ROM image, archive, compressed image or split part (or a name without a letter in its
// extension): it stays where it is and is never packed into a save archive.
bool isNeverPacked(const std::string& name);

// Whether a match of `pattern` (one of kSaveDataPatterns) is save data that is moved into
// qvr_unmatched: every match, except that "*.S*" takes only SPC-like names that are not ROM
// images (Game.SMC matches "*.S*" but is never moved). SPC-like are sound and numbered state
// files (.SP1, .S01): ".S" in the name, a last character that is not a letter, and before it a
// character that is not a letter or is "P"; names with ".SPC" always are.
bool isUnmatchedSaveData(const char* pattern, const std::string& name);

// The name a file takes in a set-aside folder at attempt n: the name itself for n = 0, then
// "Game_1.srm", "Game_2.srm" ... ("Game_1" for a name without a dot).
std::string setAsideName(const std::string& name, int n);

}  // namespace qvr
