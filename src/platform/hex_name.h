#pragma once
#include <string>

namespace qvr::platform {

// The name in hexadecimal: any caption becomes a safe file name on every system.
inline std::string hexName(const std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace qvr::platform
