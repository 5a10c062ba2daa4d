#pragma once
// Comparing raw image bytes and header titles with fixed byte sequences, case-sensitively.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/cartridge_header.h"

namespace qvr {

// True when the bytes at `bytes` begin with `expected` (which may hold any byte values).
inline bool bytesStartWith(const uint8_t* bytes, std::string_view expected) {
    return std::memcmp(bytes, expected.data(), expected.size()) == 0;
}

// True when the header's title begins with `prefix`; a prefix longer than the title never does.
inline bool titleStartsWith(const CartridgeHeader& header, std::string_view prefix) {
    return prefix.size() <= header.title.size() && bytesStartWith(header.title.data(), prefix);
}

}  // namespace qvr
