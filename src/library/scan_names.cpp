/*
 * Implements the scan's name tests; most upper-case the name and look for fixed extension texts
 * anywhere in it, not only at its end. One table pairs each compressed extension with the letter
 * that replaces the name's last character, so compressedFileKind and restoredImageName work from
 * the same list. The split-set helpers work on the text before the last dot: splitPartName builds
 * part n from it, and splitPartNumber reads n back only for a name whose stem matches the first
 * part's.
 */
#include "library/scan_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>

#include "platform/ascii_case.h"
#include "platform/name_case.h"

namespace qvr {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

template <typename Texts>
bool containsAny(std::string_view text, const Texts& parts) {
    return std::any_of(std::begin(parts), std::end(parts),
                       [text](std::string_view p) { return contains(text, p); });
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    return containsAny<std::initializer_list<std::string_view>>(text, parts);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The text before the last dot (the whole name when there is none).
std::string_view stem(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

constexpr std::array<std::string_view, 6> kRomExtensions = {".SMC", ".FIG", ".SFC",
                                                            ".USA", ".JAP", ".SWC"};

// Compressed extension and the letter that restores the image's extension in upper case.
struct CompressedExtension {
    std::string_view text;
    char restored;
};
constexpr std::array<CompressedExtension, 9> kCompressedExtensions = {{
    {".SMZ", 'C'},
    {".FIZ", 'G'},
    {".SFZ", 'C'},
    {".04Z", '8'},
    {".05Z", '8'},
    {".07Z", '8'},
    {".USZ", 'A'},
    {".JAZ", 'P'},
    {".SWZ", 'C'},
}};

}  // namespace

bool countsTowardProgress(const std::string& name) {
    const std::string upper = platform::upperCase(name);
    // The texts match anywhere in the name, so ".1" takes in GAME.1 and GAME.12 alike. Any name
    // whose last character is Z or z counts as well, whatever comes before it.
    return containsAny(upper, {".SMC", ".FIG", ".SFC", ".SWC", ".048", ".058", ".078", ".USA",
                               ".JAP", ".ZIP", ".1"}) ||
           (!upper.empty() && upper.back() == 'Z');
}

CompressedKind compressedFileKind(const std::string& name) {
    const std::string upper = platform::upperCase(name);
    // ".1Z" is tested before the table, so GAME.1Z is a numbered set. Later parts such as GAME.2Z
    // match neither test and are none.
    if (contains(upper, ".1Z")) return CompressedKind::numberedSet;
    for (const auto& ext : kCompressedExtensions)
        if (contains(upper, ext.text)) return CompressedKind::singleImage;
    return CompressedKind::none;
}

std::string restoredImageName(const std::string& name) {
    const std::string upper = platform::upperCase(name);
    std::string restored = name;
    for (const auto& ext : kCompressedExtensions) {
        if (!contains(upper, ext.text)) continue;
        // A match means the name is not empty, so back() is valid. Only the final character is
        // replaced: game.jaz matches .JAZ, its last 'z' is lower case and 'P' is a letter, so it
        // becomes 'p', giving game.jap. GAME.04Z gets '8' whatever its case.
        char& last = restored.back();
        bool lowerCase = last >= 'a' && last <= 'z';
        last =
            (lowerCase && isLetter(ext.restored)) ? char(ext.restored - 'A' + 'a') : ext.restored;
        // The first matching table entry wins.
        break;
    }
    return restored;
}

bool hasNumericExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // Every character after the last dot is checked: GAME.048 and GAME.1 pass and GAME.SMC fails.
    // A name ending in a dot passes, since nothing after the dot is a letter.
    return std::none_of(name.begin() + std::ptrdiff_t(dot) + 1, name.end(), isLetter);
}

bool hasGameDoctorExtension(const std::string& name) {
    return containsAny(platform::upperCase(name), {".048", ".058", ".078"});
}

bool isZipRomMember(const std::string& name) {
    // A folder entry holds no data, yet a name like "Game (V1.1)/" would pass for numbered.
    if (!name.empty() && name.back() == '/') return false;
    return containsAny(platform::upperCase(name), kRomExtensions) || hasNumericExtension(name);
}

bool isExtraZipRom(const std::string& name) {
    // A member without a numeric extension, or with a Game Doctor or ".1" extension, counts as
    // another image. GAME.2 returns false.
    return !hasNumericExtension(name) ||
           containsAny(platform::upperCase(name), {".048", ".058", ".078", ".1"});
}

bool isExtraZipRomInSplitSet(const std::string& name, const std::string& firstPart) {
    const std::string upper = platform::upperCase(name);
    if (containsAny(upper, kRomExtensions) || hasGameDoctorExtension(upper)) return true;
    // With firstPart GAME.1, a member OTHER.1 is another image, while GAME.1 is not, because it
    // starts with the stem GAME.
    return contains(upper, ".1") && !platform::nameStartsWith(name, stem(firstPart));
}

std::string splitPartName(const std::string& name, int n) {
    return std::string(stem(name)) + "." + std::to_string(n);
}

int splitPartNumber(const std::string& name, const std::string& firstPart) {
    std::string_view nameStem = stem(name);
    // 0 when the name has no dot (its stem is the whole name) or when its stem names another set.
    if (nameStem.size() == name.size() || !platform::sameName(nameStem, stem(firstPart))) return 0;
    std::string_view digits = std::string_view(name).substr(nameStem.size() + 1);
    // A leading zero is refused, so GAME.01 is not part 1. The digits must fill the whole
    // extension: GAME.2 gives 2, while GAME.2A gives 0 because from_chars stops before the end. A
    // number too large for int also gives 0.
    if (digits.empty() || digits.front() == '0') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return (ec == std::errc() && end == digits.data() + digits.size() && n > 0) ? n : 0;
}

}  // namespace qvr
