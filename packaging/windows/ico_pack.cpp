// Packs PNG pictures of the program icon (drawn by qvr_icon_export) into one .ico file for the
// Windows resource: each picture is stored as PNG, as Windows reads icons since Vista.
//   ico_pack OUT.ico 16.png 32.png ... 256.png
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8 & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A PNG's width and height, from its IHDR chunk (big-endian at offsets 16 and 20).
bool pngSize(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height) {
    if (png.size() < 24 || png[0] != 0x89 || png[1] != 'P') return false;
    const auto at = [&](size_t i) {
        return uint32_t(png[i]) << 24 | uint32_t(png[i + 1]) << 16 | uint32_t(png[i + 2]) << 8 |
               png[i + 3];
    };
    width = at(16);
    height = at(20);
    return width > 0 && width <= 256 && height > 0 && height <= 256;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: ico_pack OUT.ico PICTURE.png...\n";
        return 2;
    }
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<uint8_t> ico;
    put16(ico, 0);
    put16(ico, 1);  // an icon
    put16(ico, uint32_t(pictures.size()));
    uint32_t offset = uint32_t(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        uint32_t width = 0, height = 0;
        if (!pngSize(pictures[i], width, height)) {
            std::cerr << argv[i + 2] << ": not a PNG of at most 256 x 256 pixels\n";
            return 1;
        }
        ico.push_back(uint8_t(width & 0xFF));  // 256 is written as 0
        ico.push_back(uint8_t(height & 0xFF));
        ico.push_back(0);  // no palette
        ico.push_back(0);
        put16(ico, 1);   // planes
        put16(ico, 32);  // bits per pixel
        put32(ico, uint32_t(pictures[i].size()));
        put32(ico, offset);
        offset += uint32_t(pictures[i].size());
    }
    for (const auto& picture : pictures) ico.insert(ico.end(), picture.begin(), picture.end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), std::streamsize(ico.size()));
    return out ? 0 : 1;
}
