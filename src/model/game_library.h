#pragma once
// The in-memory game library: the records of the last scan, the totals and the four side
// lists that feed the ROM report. qvr.dat stores it (game_database.h).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/rom_info.h"

namespace qvr {

struct SideListNode {
    std::string path;          // full path of the archive or image
    int32_t value = 0;         // error code, CRC-32, ROM count or 0, by list
    uint8_t japaneseFlag = 0;  // duplicates and multiple-ROM zips: 1 when Japanese
    bool operator==(const SideListNode&) const = default;
};

struct GameLibrary {
    // Records in the order the scan added them; pointers stay valid while the record lives.
    std::vector<std::unique_ptr<RomInfo>> games;
    int32_t uniqueJapCount = 0;
    int32_t uniqueNonJapCount = 0;
    float nonJapStoredMB = 0;
    float nonJapUncompressedMB = 0;
    float japStoredMB = 0;
    float japUncompressedMB = 0;
    std::vector<SideListNode> zipsWithErrors;
    std::vector<SideListNode> duplicates;
    std::vector<SideListNode> zipsWithoutRoms;
    std::vector<SideListNode> zipsWithMultipleRoms;

    int32_t gameCount() const { return int32_t(games.size()); }
    bool empty() const { return games.empty(); }
};

// Releases every record and side-list node and zeroes every count and total.
void clearLibrary(GameLibrary& library);

// The library's own, writable record behind a game the list shows read-only; null when the
// library holds no such record.
RomInfo* ownedGame(GameLibrary& library, const RomInfo* shown);

}  // namespace qvr
