/*
 * formatText measures the output first, then formats it into a string of exactly that size.
 * visibleText copies text byte by byte, replacing control characters with '?'.
 */
#include "rom/format_text.h"

#include <cstdarg>
#include <cstdio>

namespace qvr {

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // The first vsnprintf call consumes its va_list, so the measuring call needs a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    // The buffer size adds one because vsnprintf writes a terminator, which std::string has room
    // for past size(). A format error gives a negative length and an empty string.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A C1 character is the two bytes C2 80 to C2 9F, and the pair becomes one '?'. For
        // example, "\xC2\x85" turns into "?", while other bytes of 0x80 and above are kept.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            shown += '?';
            if (c1) ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

}  // namespace qvr
