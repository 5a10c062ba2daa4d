/*
 * Keeps the colours as one 54-byte array. Bytes 0 to 26 hold the foreground and bytes 27 to 53 the
 * background, with three bytes (red, green, blue) per component. The accessors only convert
 * between those bytes and Rgb.
 */
#pragma once
// Nine foreground and nine background colours of the main window, stored byte for byte in
// qvr.cfg and in a skin's colours.dat.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qvr {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class ColourComponent {
    GamesList = 1,
    Stats,
    StatsLegend,
    LibSize,
    LibSizeCaption,
    TotalRoms,
    TotalRomsCaption,
    ProgressCaption,
    ToolTips,
};

struct ColourScheme {
    std::array<uint8_t, 54> bytes{};

    static constexpr int kComponents = 9;

    Rgb foreground(ColourComponent c) const { return at(offset(c)); }
    Rgb background(ColourComponent c) const { return at(27 + offset(c)); }
    void setForeground(ColourComponent c, Rgb v) { put(offset(c), v); }
    void setBackground(ColourComponent c, Rgb v) { put(27 + offset(c), v); }
    bool operator==(const ColourScheme&) const = default;

private:
    // Components start at 1, so GamesList sits at 0 and ToolTips at 3 × 8 = 24; the ToolTips
    // background reads bytes 51 to 53, the last three.
    static constexpr size_t offset(ColourComponent c) { return 3 * (static_cast<size_t>(c) - 1); }
    Rgb at(size_t i) const { return {bytes[i], bytes[i + 1], bytes[i + 2]}; }
    void put(size_t i, Rgb v) {
        bytes[i] = v.red;
        bytes[i + 1] = v.green;
        bytes[i + 2] = v.blue;
    }
};

static_assert(sizeof(ColourScheme) == 54);

}  // namespace qvr
