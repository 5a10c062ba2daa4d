/*
 * Pairs each bundled package name with a function that draws its files on the first call and
 * returns copies of that kept result afterwards.
 */
#include "ui/skin_art.h"

namespace qvr {

std::vector<BundledSkin> bundledSkins() {
    return {
        {kDefaultSkinFile,
         [] {
             static const std::vector<SkinFile> files = drawDefaultSkin();
             return files;
         }},
        {"CONSOLE.ZIP",
         [] {
             static const std::vector<SkinFile> files = drawConsoleSkin();
             return files;
         }},
    };
}

}  // namespace qvr
