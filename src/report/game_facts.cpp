/*
 * Builds the 14 shown strings for one game, in the order kReportLabels and kPanelLabels follow.
 * The title, compression and checksum texts come from local helpers, and the rest come from the
 * ROM description functions.
 */
#include "report/game_facts.h"

#include <algorithm>

#include "rom/format_text.h"
#include "rom/rom_description.h"

namespace qvr {
namespace {

// The title's bytes up to the first zero byte, as they may be shown.
std::string titleText(const CartridgeHeader& header) {
    // The title ends at the first zero byte, or fills the whole field when there is none.
    const auto end = std::find(header.title.begin(), header.title.end(), uint8_t(0));
    return visibleText(std::string(header.title.begin(), end));
}

std::string compressedText(const RomInfo& game) {
    return game.isCompressed ? formatText("Yes (%u bytes)", game.storedSize) : "No";
}

std::string checksumText(const RomInfo& game) {
    if (checksumMatches(game)) return formatText("OK (0x%04X)", game.computedChecksum);
    // For example, a header stating 0x1234 with 0x1230 computed gives "BAD (0x1234 - should be -
    // 0x1230)".
    return formatText("BAD (0x%04X - should be - 0x%04X)", game.header.checksum,
                      game.computedChecksum);
}

}  // namespace

std::array<std::string, kGameFactCount> gameFactValues(const RomInfo& game) {
    const CartridgeHeader& header = game.header;
    // The order must match the label arrays. Version 2 is shown as "1.2".
    return {
        titleText(header),
        licenseeText(game),
        formatText("%u bytes", game.imageSize),
        compressedText(game),
        game.hasCopierHeader ? "Yes" : "No",
        speedText(header.mapMode),
        bankText(header.mapMode),
        typeText(header.romType),
        romSizeText(game),
        sramSizeText(game),
        regionText(header.country),
        formatText("1.%d", header.version),
        checksumText(game),
        formatText("0x%08X", game.imageCrc),
    };
}

}  // namespace qvr
