// Recognising Satellaview (BS) images. Their header at 0x7FB0 has its own layout, so the
// usual candidate scoring says little about them.
#include <initializer_list>
#include <string_view>

#include "rom/byte_match.h"
#include "rom/rom_analysis.h"

namespace qvr {
namespace {

using namespace std::string_view_literals;

bool isOneOf(uint8_t value, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values)
        if (v == value) return true;
    return false;
}

// Broadcasts known by name, or by the collection code of the Kirby one.
bool hasKnownTitle(const uint8_t* image) {
    for (std::string_view title : {"BS DRAGON QUEST"sv, "BUSTERS BS"sv, "Mario Excite Bike"sv,
                                   "BS_Dr Mario"sv, "BS_SuperFam"sv, "BS_Legend"sv})
        if (bytesStartWith(image + 0x7FC0, title)) return true;
    return bytesStartWith(image + 0x7FB7, "KARBYCOL");
}

// Broadcasts whose titles begin with these Japanese characters.
bool hasKnownTitleBytes(const uint8_t* image) {
    const uint8_t a = image[0x7FC0], b = image[0x7FC1], c = image[0x7FC5];
    return (a == 0xDC && b == 0xB2 && c == 0xAA) || (a == 0x8C && b == 0x8E && c == 0xB2) ||
           (a == 0x82 && b == 0xB3 && c == 0xAA) || (a == 0xBB && b == 0xC3 && c == 0x2D);
}

// The fields of a BS header all hold values that only a BS header has.
bool hasSatellaviewHeaderFields(const uint8_t* image) {
    const uint8_t* h = image + 0x7FC0;
    for (int i = 0; i < 12; ++i)
        if (h[i] == 0xFF) return false;
    const uint8_t flags = image[0x7FD8];
    const uint8_t d6 = image[0x7FD6];
    return image[0x7FD4] == 0 && isOneOf(image[0x7FDA], {0x00, 0x33, 0xFF}) &&
           (flags & 0x8E) == 0 && (flags & 0x70) != 0 &&
           isOneOf(image[0x7FD0], {0x01, 0x03, 0x07, 0x0F, 0xFF}) &&
           isOneOf(image[0x7FD9], {0x00, 0x10, 0x20, 0x30, 0x80}) &&
           (d6 == 0x00 || d6 == 0xFF || ((d6 & 0x0F) == 0 && d6 <= 0xC0));
}

}  // namespace

bool isSatellaviewImage(const uint8_t* image) {
    return hasKnownTitle(image) || hasKnownTitleBytes(image) || hasSatellaviewHeaderFields(image);
}

}  // namespace qvr
