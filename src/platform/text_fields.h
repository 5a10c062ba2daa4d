#pragma once
// Our small journals are texts of fields separated by a NUL byte, which no path or name holds.
#include <string>
#include <vector>

namespace qvr::platform {

// The fields of `text` between `separator` bytes; an empty text is one empty field.
inline std::vector<std::string> splitFields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

}  // namespace qvr::platform
