#include "skin/skin_dat.h"

#include <cstddef>

#include "platform/ascii_case.h"

namespace qvr {
namespace {

// A value lies on its key's line: a line end (CR of CR LF, or a lone LF) before a quote leaves
// the entry without one, as the end of the text does.
size_t findQuoteOnLine(std::string_view text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"') return i;
        if (text[i] == '\r' || text[i] == '\n') break;
    }
    return std::string_view::npos;
}

SkinDatEntry readEntry(std::string_view text, size_t afterKey) {
    const size_t open = findQuoteOnLine(text, afterKey);
    if (open == std::string_view::npos) return {SkinDatForm::malformed, {}};
    const size_t close = findQuoteOnLine(text, open + 1);
    if (close == std::string_view::npos || close == open + 1) return {SkinDatForm::malformed, {}};
    return {SkinDatForm::wellFormed, std::string(text.substr(open + 1, close - open - 1))};
}

// Calls `take` with each entry of `key` at a line start, in text order, until it returns true.
template <class Take>
void forEachEntry(std::string_view text, std::string_view key, Take take) {
    // The text is a C string to the skin's author: nothing after a NUL byte counts.
    text = text.substr(0, text.find('\0'));
    for (size_t lineStart = 0; lineStart < text.size();) {
        if (platform::startsWithIgnoreCase(text.substr(lineStart), key) &&
            take(readEntry(text, lineStart + key.size())))
            return;
        const size_t lineFeed = text.find('\n', lineStart);
        if (lineFeed == std::string_view::npos) return;
        lineStart = lineFeed + 1;
    }
}

}  // namespace

SkinDatEntry firstSkinDatEntry(std::string_view text, std::string_view key) {
    SkinDatEntry first;
    forEachEntry(text, key, [&](SkinDatEntry entry) {
        first = std::move(entry);
        return true;
    });
    return first;
}

std::optional<std::string> skinDatValue(std::string_view text, std::string_view key) {
    std::optional<std::string> value;
    forEachEntry(text, key, [&](SkinDatEntry entry) {
        if (entry.form != SkinDatForm::wellFormed) return false;
        value = std::move(entry.value);
        return true;
    });
    return value;
}

}  // namespace qvr
