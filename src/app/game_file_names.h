#pragma once
// The names of the files that belong to a game besides its ROM: its save files in the save
// folder and its snapshots in the snapshot folder all start with the game's file name cut
// before its last dot.
#include <string>

#include "model/frontend_settings.h"

namespace qvr {

// "Hero" of "Hero.smc"; a name without a dot is its own stem.
std::string fileStem(const std::string& fileName);

// The file name of the game's snapshot number n: "Hero_3.png" (extension in lower case).
std::string snapshotFileName(const std::string& gameFileName, int n, SnapImageType type);

// True when `name` is one of the game's own files: the stem followed by a dot and anything,
// compared without regard to case. The stem is taken literally: a "*" or "?" in a game's name
// never makes another game's files its own.
bool isGameFile(const std::string& name, const std::string& stem);

// True when `name` contains `text` without regard to case (".ZIP" in "hero.Zip").
bool nameContains(const std::string& name, const std::string& text);

}  // namespace qvr
