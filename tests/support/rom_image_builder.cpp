/*
 * Holds a builder whose setters only record choices. buildImage lays them down in a fixed order:
 * filler, then maker code and header, then raw patches, then, when asked, the checksum pair taken
 * from referenceChecksum. build puts the optional zeroed copier header in front, and buildBuffer
 * pads that with zeros to the analysis buffer size. referenceChecksum counts the bytes one by one
 * under the mirroring rule, so it serves both as a test oracle and as the source of the corrected
 * pair.
 */
#include "support/rom_image_builder.h"

#include <algorithm>

#include "rom/rom_analysis.h"

namespace qvr::test {

RomImageBuilder::RomImageBuilder() {
    // Goes through title(), so the default gets the same blank padding as a caller's title.
    title("QVR TEST CARTRIDGE");
    header_.mapMode = 0x20;
    header_.romType = 0x02;
    header_.romSizeCode = 0x0A;
    header_.sramSizeCode = 0x03;
    header_.country = 1;
    header_.licensee = 0x01;
    header_.checksum = 0x0000;
    header_.checksumComplement = 0xFFFF;
}

RomImageBuilder& RomImageBuilder::loRom() { return headerAt(kLoRomHeaderOffset); }
RomImageBuilder& RomImageBuilder::hiRom() { return headerAt(kHiRomHeaderOffset); }
RomImageBuilder& RomImageBuilder::headerAt(size_t imageOffset) {
    headerOffset_ = imageOffset;
    writeHeader_ = true;
    return *this;
}

RomImageBuilder& RomImageBuilder::title(std::string_view text) {
    header_.title.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), header_.title.size()), header_.title.begin());
    return *this;
}
RomImageBuilder& RomImageBuilder::rawTitle(std::string_view bytes) {
    header_.title.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), header_.title.size()), header_.title.begin());
    return *this;
}
RomImageBuilder& RomImageBuilder::mapMode(uint8_t v) {
    header_.mapMode = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::romType(uint8_t v) {
    header_.romType = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::romSizeCode(uint8_t v) {
    header_.romSizeCode = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::sramSizeCode(uint8_t v) {
    header_.sramSizeCode = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::country(uint8_t v) {
    header_.country = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::licensee(uint8_t v) {
    header_.licensee = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::version(uint8_t v) {
    header_.version = v;
    return *this;
}
RomImageBuilder& RomImageBuilder::checksum(uint16_t checksum, uint16_t complement) {
    header_.checksum = checksum;
    header_.checksumComplement = complement;
    return *this;
}
RomImageBuilder& RomImageBuilder::makerCode(uint8_t c0, uint8_t c1) {
    maker_[0] = c0;
    maker_[1] = c1;
    return *this;
}
RomImageBuilder& RomImageBuilder::makerCode(std::string_view twoChars) {
    // A missing character becomes 0, and any characters past the second are ignored.
    return makerCode(twoChars.size() > 0 ? uint8_t(twoChars[0]) : 0,
                     twoChars.size() > 1 ? uint8_t(twoChars[1]) : 0);
}
// Also turns header writing back on after noHeader().
RomImageBuilder& RomImageBuilder::header(const CartridgeHeader& h) {
    header_ = h;
    writeHeader_ = true;
    return *this;
}
RomImageBuilder& RomImageBuilder::noHeader() {
    writeHeader_ = false;
    return *this;
}

RomImageBuilder& RomImageBuilder::sizeBytes(size_t bytes) {
    size_ = bytes;
    return *this;
}
RomImageBuilder& RomImageBuilder::copierHeader(bool present) {
    copierHeader_ = present;
    return *this;
}
RomImageBuilder& RomImageBuilder::filler(uint8_t value) {
    // Turns the varied pattern off. variedFiller turns it back on, and whichever was called last
    // wins.
    variedFill_ = false;
    fillValue_ = value;
    return *this;
}
RomImageBuilder& RomImageBuilder::variedFiller(uint32_t seed) {
    variedFill_ = true;
    seed_ = seed;
    return *this;
}
RomImageBuilder& RomImageBuilder::bytesAt(size_t imageOffset, std::vector<uint8_t> bytes) {
    patches_.emplace_back(imageOffset, std::move(bytes));
    return *this;
}
RomImageBuilder& RomImageBuilder::bytesAt(size_t imageOffset, std::string_view bytes) {
    return bytesAt(imageOffset, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
RomImageBuilder& RomImageBuilder::withCorrectChecksum(bool on) {
    correctChecksum_ = on;
    return *this;
}

std::vector<uint8_t> RomImageBuilder::buildImage() const {
    // fillValue_ matters only when varied filling is off; otherwise every byte is overwritten
    // below.
    std::vector<uint8_t> image(size_, fillValue_);
    if (variedFill_) {
        // A small linear congruential generator: varied, repeatable, and never mirrored.
        uint32_t state = seed_ * 2654435761u + 1;
        for (auto& byte : image) {
            state = state * 1664525u + 1013904223u;
            byte = uint8_t(state >> 24);
        }
    }
    auto put = [&image](size_t at, const uint8_t* bytes, size_t count) {
        // Writes are clipped at the image end, so a header, maker code or patch past it is dropped
        // in part or in whole.
        for (size_t i = 0; i < count && at + i < image.size(); ++i) image[at + i] = bytes[i];
    };
    CartridgeHeader h = header_;
    if (correctChecksum_) {
        // Any complementary pair adds the same 0x1FE to the sum, so the final pair can be
        // found from an image carrying a placeholder pair.
        h.checksum = 0x0000;
        h.checksumComplement = 0xFFFF;
    }
    if (writeHeader_) {
        uint8_t bytes[CartridgeHeader::kSize];
        h.toBytes(bytes);
        // Skipped for offsets under 16, where the maker code would start before the image.
        if (headerOffset_ >= 16) put(headerOffset_ - 16, maker_, 2);
        put(headerOffset_, bytes, sizeof bytes);
    }
    // Patches come after the header, so they can overwrite it, and before the checksum step, so
    // the sum counts them.
    for (const auto& [at, bytes] : patches_) put(at, bytes.data(), bytes.size());
    if (correctChecksum_ && writeHeader_) {
        // Worked: the placeholder bytes 00 00 FF FF add up to 0x1FE. So does any sum and its
        // complement: for 0x1234 and 0xEDCB, 0x34+0x12+0xCB+0xED = 0x1FE.
        uint16_t sum = referenceChecksum(image, h.romType);
        h.checksum = sum;
        h.checksumComplement = uint16_t(~sum);
        uint8_t bytes[CartridgeHeader::kSize];
        h.toBytes(bytes);
        // Only bytes 28 to 31 are rewritten, so a patch elsewhere in the header stays, while a
        // patch over these four bytes is replaced.
        put(headerOffset_ + 28, bytes + 28, 4);
    }
    return image;
}

std::vector<uint8_t> RomImageBuilder::build() const {
    std::vector<uint8_t> file(copierHeader_ ? kCopierHeaderSize : 0, 0);
    std::vector<uint8_t> image = buildImage();
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

std::vector<uint8_t> RomImageBuilder::buildBuffer() const {
    std::vector<uint8_t> buffer = build();
    // A file already larger than kRomBufferSize comes back unchanged.
    buffer.resize(std::max(buffer.size(), kRomBufferSize), 0);
    return buffer;
}

// a is the size in megabits rounded up (mod 256), and b is the smallest power of two not below a.
// When b > a, every byte from b/2 megabits on is counted enough times to fill b megabits. Worked:
// 12 megabits gives a = 12, b = 16, mirroredFrom = 8 megabits, rest = 4, missing = 4 and repeats =
// 2, so 8 + 4×2 = 16.
uint16_t referenceChecksum(const std::vector<uint8_t>& image, uint8_t romType) {
    const uint64_t n = image.size();
    const uint64_t a = ((n + kMegabit - 1) / kMegabit) % 256;
    uint64_t b = 1;
    while (b < a) b *= 2;
    uint64_t mirroredFrom = n;  // bytes from here on are counted `repeats` times
    uint64_t repeats = 1;
    if (b > a && n > 0) {
        mirroredFrom = b / 2 * kMegabit;
        const uint64_t rest = n - mirroredFrom;
        // For these two types the tail is counted only once.
        if (romType != 0xF5 && romType != 0xF9) {
            const uint64_t missing = (b - a) * kMegabit;
            // The count is rounded up, plus one for the copy already there. For 10 megabits: rest
            // 2, missing 6, repeats ceil(6/2) + 1 = 4, so 8 + 2×4 = 16.
            repeats = (missing + rest - 1) / rest + 1;
        }
    }
    uint64_t sum = 0;
    for (uint64_t i = 0; i < n; ++i) sum += image[i] * (i < mirroredFrom ? 1 : repeats);
    return uint16_t(sum);
}

}  // namespace qvr::test
