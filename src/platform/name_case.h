#pragma once
// File names compared without regard to case, as the system QVR was first written for compares
// them: every letter, not only ASCII. Names are UTF-8 bytes; each character is taken by its
// Unicode simple case folding (one character to one character, so "É" meets "é" and "ẞ" meets
// "ß"). Bytes that are not UTF-8 compare as they are. Plain ASCII names take a fast path.
// Every place that matches a file name goes through these; keys inside files (settings keys,
// skin description keys) keep their ASCII rules (ascii_case.h).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qvr::platform {

// The simple case folding of one character (itself when it has none).
char32_t foldCase(char32_t c);

// The name's characters, each folded; an invalid byte becomes a code point of its own.
std::u32string foldedName(std::string_view name);

// The two names are the same without regard to case.
bool sameName(std::string_view a, std::string_view b);

// `name` starts with `prefix`, without regard to case.
bool nameStartsWith(std::string_view name, std::string_view prefix);
// The same, giving the number of bytes of `name` that match `prefix` (a folded character may
// be spelled with more or fewer bytes than its match); nullopt when it does not start with it.
std::optional<size_t> prefixBytes(std::string_view name, std::string_view prefix);

// `name` contains `text`, without regard to case (".ZIP" in "hero.Zip").
bool nameContains(std::string_view name, std::string_view text);

// Wildcard match without regard to case: '*' any run of characters, '?' one character, nothing
// else special; a pattern ending in ".*" also matches a name without a dot.
bool nameMatches(std::string_view pattern, std::string_view name);

}  // namespace qvr::platform
