/*
 * Decides from ASCII upper-cased names whether a file stays unpacked, whether a save-pattern match
 * is stray save data, and what name a set-aside file takes on each retry.
 */
#include "library/compression_names.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "library/scan_names.h"
#include "platform/ascii_case.h"

namespace qvr {

namespace {

// Plain substring search, so ".ZIP" matches anywhere in the name, as in "GAME.ZIP.BAK".
bool containsAny(std::string_view upper, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [upper](std::string_view part) {
        return upper.find(part) != std::string_view::npos;
    });
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Rule (a) of SPC-like names, on an upper-cased name.
bool isNumberedSoundName(std::string_view upper) {
    if (upper.size() < 2 || upper.find(".S") == std::string_view::npos) return false;
    const char last = upper[upper.size() - 1];
    const char before = upper[upper.size() - 2];
    // "GAME.SP1": its last '1' is no letter and the 'P' before it passes; "GAME.SRM" fails on its
    // final 'M'.
    return !isLetter(last) && (!isLetter(before) || before == 'P');
}

}  // namespace

bool isNeverPacked(const std::string& name) {
    const std::string upper = platform::upperCase(name);
    // A final 'Z' marks gzip images such as GAME.SMZ or GAME.1Z.
    return containsAny(upper, {".SMC", ".FIG", ".SFC", ".SWC", ".USA", ".JAP", ".ZIP"}) ||
           (!upper.empty() && upper.back() == 'Z') || hasNumericExtension(name);
}

bool isUnmatchedSaveData(const char* pattern, const std::string& name) {
    if (std::strcmp(pattern, "*.S*") != 0) return true;
    const std::string upper = platform::upperCase(name);
    return (isNumberedSoundName(upper) && !containsAny(upper, {".SMC", ".SWC", ".SFC"})) ||
           containsAny(upper, {".SPC"});
}

std::string setAsideName(const std::string& name, int n) {
    if (n == 0) return name;
    const size_t dot = name.rfind('.');
    // n = 2 on "Game.srm" gives "Game_2.srm"; the number goes before the last dot, so "a.b.srm"
    // gives "a.b_2.srm".
    if (dot == std::string::npos) return name + "_" + std::to_string(n);
    return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

}  // namespace qvr
