#pragma once
// ASCII case rules for names and keys that are compared without regard to case, as the system
// QVR was first written for compares them. Other bytes (a code page's letters) compare as they
// are.
#include <algorithm>
#include <string>
#include <string_view>

namespace qvr::platform {

inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), asciiUpper);
    return upper;
}

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiUpper(x) == asciiUpper(y);
           });
}

inline bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// An order for sorted lists: upper and lower case side by side.
// True when `part` occurs in `text`, without regard to ASCII case.
inline bool containsIgnoreCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return asciiUpper(x) == asciiUpper(y); }) != text.end();
}

inline bool lessIgnoreCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return asciiUpper(x) < asciiUpper(y);
    });
}

}  // namespace qvr::platform
