#pragma once
// The skins that come with QVR, drawn by the program itself: "Default" (DEFAULT.ZIP, the
// first-run skin) and "Console" (CONSOLE.ZIP), a small skin in another style.
#include <vector>

#include "skin/skin_package.h"

namespace qvr {

// Each package's files; drawn once per process and kept.
std::vector<BundledSkin> bundledSkins();

std::vector<SkinFile> drawDefaultSkin();
std::vector<SkinFile> drawConsoleSkin();

}  // namespace qvr
