#pragma once
// What makes a game the same game after a rescan: the same image (CRC-32 and size). Where the
// same image lies more than once, its place (subfolder, file name, name inside an archive) tells
// the copies apart.
#include <cstdint>
#include <string>

#include "model/rom_info.h"

namespace qvr {

struct GameIdentity {
    uint32_t imageCrc = 0;
    uint32_t imageSize = 0;
    std::string subfolder;   // '/' separated, empty for the ROM folder itself
    std::string fileName;    // the file on disk (raw image, compressed file or zip)
    std::string memberName;  // the name inside an archive, empty when none

    bool operator==(const GameIdentity&) const = default;
};

inline GameIdentity identityOf(const RomInfo& game) {
    return {game.imageCrc, game.imageSize, game.subfolder, game.fileName, game.memberName};
}

}  // namespace qvr
