#include "rom/rom_analysis.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "rom/byte_match.h"
#include "rom/image_checksum.h"
#include "rom/known_cartridges.h"
#include "rom/licensee_table.h"

namespace qvr {
namespace {

constexpr uint32_t kCopierHeaderGranule = 8192;
constexpr size_t kHalfBankBytes = 0x8000;
// The furthest image byte the analysis reads (the deep HiROM header's end).
constexpr size_t kFurthestImageRead = 0x40FFE0;
static_assert(kRomBufferSize >= kCopierHeaderBytes + kFurthestImageRead);

// A size that is not a whole number of 8 KB blocks carries a 512-byte copier header,
// unless the name says it is one of the split formats whose parts have none.
bool hasCopierHeader(const RomInfo& info) {
    const uint32_t rest = info.imageSize % kCopierHeaderGranule;
    if (rest == 0) return false;
    if (rest == kCopierHeaderBytes) return true;
    const std::string_view name = info.hasMemberName() ? info.memberName : info.fileName;
    for (std::string_view split : {".048", ".058", ".078"})
        if (name.find(split) != std::string_view::npos) return false;
    return true;
}

// Megabits, rounded up, kept in one byte.
uint8_t sizeInMegabits(uint64_t imageBytes) {
    return uint8_t((imageBytes + kMegabitBytes - 1) / kMegabitBytes);
}

// Printable ASCII and zero stay; 0x80 reads as "C"; anything else becomes a blank
// and counts as a fault. The 21st byte is left alone.
int cleanTitle(CartridgeHeader& header) {
    int faults = 0;
    for (size_t i = 0; i < 20; ++i) {
        uint8_t& byte = header.title[i];
        if (byte == 0 || (byte >= 0x20 && byte <= 0x7E)) continue;
        if (byte == 0x80) {
            byte = 'C';
            continue;
        }
        byte = ' ';
        ++faults;
    }
    return faults;
}

// The chip sets real cartridge headers declare.
constexpr uint8_t kPlausibleRomTypes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x13,
                                          0x14, 0x15, 0x1A, 0x25, 0x34, 0x35, 0x43,
                                          0x45, 0xE3, 0xE5, 0xF3, 0xF5, 0xF6, 0xF9};

bool isPlausibleRomType(uint8_t romType) {
    return std::find(std::begin(kPlausibleRomTypes), std::end(kPlausibleRomTypes), romType) !=
           std::end(kPlausibleRomTypes);
}

// One point for every field that no real header would hold.
int headerPenalty(const CartridgeHeader& header) {
    int penalty = 0;
    penalty += !isNamedLicensee(header.licensee);                   // unknown publisher
    penalty += !isPlausibleRomType(header.romType);                 // unknown chip set
    penalty += header.romSizeCode < 7 || header.romSizeCode > 13;   // not 1..64 megabits
    penalty += header.sramSizeCode < 1 || header.sramSizeCode > 7;  // none or too much
    penalty += header.country > 13;                                 // no such region
    return penalty;
}

struct Candidate {
    CartridgeHeader header;  // after the title clean-up
    int titleFaults = 0;
    int penalty = 0;
    bool checksumPairValid = false;
};

// One candidate header: its bytes cleaned, its faults and penalty, its checksum pair.
Candidate readCandidate(const uint8_t* image, size_t offset) {
    Candidate candidate;
    candidate.header = CartridgeHeader::fromBytes(image + offset);
    candidate.titleFaults = cleanTitle(candidate.header);
    candidate.penalty = headerPenalty(candidate.header);
    // A bitwise OR, not an exact complement: some cartridges store a loose pair.
    candidate.checksumPairValid =
        (candidate.header.checksum | candidate.header.checksumComplement) == 0xFFFF;
    return candidate;
}

// A 32 KB image stored twice looks alike at both header offsets.
bool halvesMirrored(const uint8_t* image) {
    return std::memcmp(image, image + kHalfBankBytes, kHalfBankBytes) == 0;
}

// The candidate with a valid checksum pair is the default; the other wins only by
// strictly more evidence, so every tie keeps the default.
bool chooseHiRom(const Candidate& lo, const Candidate& hi, bool mirrored) {
    if (lo.checksumPairValid && !hi.checksumPairValid)
        return lo.titleFaults > hi.titleFaults && mirrored && lo.penalty > hi.penalty;
    if (!lo.checksumPairValid && hi.checksumPairValid)
        return !(hi.titleFaults > lo.titleFaults && !mirrored && hi.penalty > lo.penalty);
    return lo.titleFaults > hi.titleFaults || (mirrored && lo.penalty > hi.penalty);
}

// LoROM keeps 0x21 and 0x31 (the panel then shows them as they are) and otherwise
// drops the HiROM bit; HiROM always has it.
WorkingHeader normalisedHeader(const Candidate& chosen, bool hiRom) {
    WorkingHeader working{chosen.header, 0};
    uint8_t& mapMode = working.header.mapMode;
    if (hiRom) {
        mapMode |= 1;
        working.makerCodeOffset = kHiRomHeaderOffset - kMakerCodeDistance;
    } else {
        if ((mapMode & 1) && mapMode != 0x21 && mapMode != 0x31) mapMode -= 1;
        working.makerCodeOffset = kLoRomHeaderOffset - kMakerCodeDistance;
    }
    return working;
}

// BS images are Nintendo's broadcasts, Japanese, of their own type.
void applySatellaview(CartridgeHeader& header) {
    header.licensee = 0x01;
    header.country = 0;
    header.romType = 0x07;
}

// One character of a new-style maker code: "0".."9" and "A".."Z" count 0..35.
int makerDigit(uint8_t c) {
    const int value = int8_t(c);
    return value < 58 ? value - 48 : value - 55;
}

// Licensee 0x33 means the two characters before the title name the publisher.
void applyMakerCode(const uint8_t* image, WorkingHeader& working, std::array<char, 2>& makerCode) {
    CartridgeHeader& header = working.header;
    if (header.licensee != 0x33) return;
    const uint8_t c0 = image[working.makerCodeOffset];
    const uint8_t c1 = image[working.makerCodeOffset + 1];
    const bool blank = (c0 == 0x00 && c1 == 0x00) || (c0 == 0xFF && c1 == 0xFF);
    if (!blank) header.licensee = uint8_t(makerDigit(c0) * 16 + makerDigit(c1));
    if (titleStartsWith(header, "FX SKIING NINTENDO 96")) header.licensee = 0x01;
    // Copied as a text of at most two characters: a zero byte ends it.
    makerCode[0] = char(c0);
    makerCode[1] = c0 == 0 ? 0 : char(c1);
    if (c0 == 'I' && c1 == 'H') {
        makerCode = {'1', 'H'};
        header.licensee = 0x21;
    }
}

}  // namespace

void analyseRomImage(uint8_t* buffer, RomInfo& info) {
    info.hasCopierHeader = hasCopierHeader(info);
    const uint32_t copierHeader = info.hasCopierHeader ? kCopierHeaderBytes : 0;
    info.sizeMegabits =
        sizeInMegabits(info.imageSize > copierHeader ? info.imageSize - copierHeader : 0);
    const uint8_t* image = buffer + copierHeader;

    const Candidate lo = readCandidate(image, kLoRomHeaderOffset);
    const Candidate hi = readCandidate(image, kHiRomHeaderOffset);
    const bool hiRom = chooseHiRom(lo, hi, halvesMirrored(image));
    WorkingHeader working = normalisedHeader(hiRom ? hi : lo, hiRom);

    info.makerCode = {0, 0};
    const size_t chosenOffset = hiRom ? kHiRomHeaderOffset : kLoRomHeaderOffset;
    applyKnownCartridgeRules({image, chosenOffset, lo.header}, working, info.makerCode);

    const bool satellaview = isSatellaviewImage(image);
    if (satellaview) applySatellaview(working.header);
    applyMakerCode(image, working, info.makerCode);

    // The buffer is never changed, so the CRC and the checksum come from one pass over the
    // bytes.
    info.header = working.header;
    info.computedChecksum = imageChecksum(image, info, satellaview, &info.imageCrc);
}

RomInfo analyseRawImage(std::vector<uint8_t> fileBytes, const std::string& name) {
    RomInfo info;
    info.fileName = name;
    info.imageSize = uint32_t(fileBytes.size());
    fileBytes.resize(std::max(fileBytes.size(), kRomBufferSize), 0);
    analyseRomImage(fileBytes.data(), info);
    return info;
}

}  // namespace qvr
