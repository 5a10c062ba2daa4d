#pragma once
// Builds Super Nintendo ROM images in code for tests and benchmarks: a cartridge header at the
// LoROM (0x7FC0) or HiROM (0xFFC0) position, the maker code 16 bytes before it, a filler for
// the rest, raw bytes anywhere, and an optional 512-byte copier header in front.
//
//   auto file = RomImageBuilder().hiRom().title("SUPER GAME").sizeBytes(0x180000)
//                   .withCorrectChecksum().build();
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/cartridge_header.h"
#include "model/rom_info.h"

namespace qvr::test {

inline constexpr size_t kLoRomHeaderOffset = 0x7FC0;
inline constexpr size_t kHiRomHeaderOffset = 0xFFC0;
inline constexpr size_t kCopierHeaderSize = 512;
inline constexpr size_t kMegabit = 131072;

class RomImageBuilder {
public:
    // Defaults: LoROM, 1 MB (8 megabits, size code 0x0A), title "QVR TEST CARTRIDGE"
    // padded with blanks, map mode 0x20, type 0x02, 64 kilobit save RAM, country 1 (USA),
    // licensee 0x01, version 0, checksum pair 0x0000 / 0xFFFF, a deterministic varied
    // filler, no copier header.
    RomImageBuilder();

    // Where the header goes (image offsets, after any copier header).
    RomImageBuilder& loRom();
    RomImageBuilder& hiRom();
    RomImageBuilder& headerAt(size_t imageOffset);

    // Header fields. The title is padded with blanks to 21 bytes (cut at 21).
    RomImageBuilder& title(std::string_view text);
    // The 21 title bytes exactly as given, padded with zero bytes.
    RomImageBuilder& rawTitle(std::string_view bytes);
    RomImageBuilder& mapMode(uint8_t v);
    RomImageBuilder& romType(uint8_t v);
    RomImageBuilder& romSizeCode(uint8_t v);
    RomImageBuilder& sramSizeCode(uint8_t v);
    RomImageBuilder& country(uint8_t v);
    RomImageBuilder& licensee(uint8_t v);
    RomImageBuilder& version(uint8_t v);
    RomImageBuilder& checksum(uint16_t checksum, uint16_t complement);
    // The two maker-code bytes, 16 bytes before the title.
    RomImageBuilder& makerCode(uint8_t c0, uint8_t c1);
    RomImageBuilder& makerCode(std::string_view twoChars);
    // The whole 32-byte header at once.
    RomImageBuilder& header(const CartridgeHeader& h);
    // Leaves the header position to the filler: no header is written.
    RomImageBuilder& noHeader();

    // Image bytes without the copier header.
    RomImageBuilder& sizeBytes(size_t bytes);
    RomImageBuilder& copierHeader(bool present = true);
    // Every byte the header does not cover: one value, or a varied pattern from a seed.
    RomImageBuilder& filler(uint8_t value);
    RomImageBuilder& variedFiller(uint32_t seed);
    // Raw bytes at an image offset, written after the header (so they may overwrite it).
    // Bytes beyond the image size are dropped.
    RomImageBuilder& bytesAt(size_t imageOffset, std::vector<uint8_t> bytes);
    RomImageBuilder& bytesAt(size_t imageOffset, std::string_view bytes);
    // Makes the stored checksum match the image: checksum = the image's checksum under the
    // mirroring rule, complement = its inverse (the pair's bytes always add up to 0x1FE, so
    // storing them does not change the sum). Applied last in build(); not for Satellaview
    // images, whose sum leaves out their header area.
    RomImageBuilder& withCorrectChecksum(bool on = true);

    // The file's bytes: copier header (if any) followed by the image.
    std::vector<uint8_t> build() const;
    // The analysis working buffer: the file's bytes, zero-filled to the buffer size the
    // analysis requires (at least kRomBufferSize).
    std::vector<uint8_t> buildBuffer() const;

    // The header as written (before build's checksum fix-up).
    const CartridgeHeader& cartridgeHeader() const { return header_; }

private:
    std::vector<uint8_t> buildImage() const;

    CartridgeHeader header_;
    uint8_t maker_[2] = {0, 0};
    size_t headerOffset_ = kLoRomHeaderOffset;
    bool writeHeader_ = true;
    size_t size_ = 8 * kMegabit;
    bool copierHeader_ = false;
    bool variedFill_ = true;
    uint8_t fillValue_ = 0;
    uint32_t seed_ = 1;
    bool correctChecksum_ = false;
    std::vector<std::pair<size_t, std::vector<uint8_t>>> patches_;
};

// The checksum of an image (without copier header) under the mirroring rule, computed the
// slow, obvious way: each byte times the number of times it is counted. A test oracle,
// independent of the analysis code.
uint16_t referenceChecksum(const std::vector<uint8_t>& image, uint8_t romType);

}  // namespace qvr::test
