#pragma once
// The publisher names by licensee code. The codes without a name also count against a
// header candidate in the analysis' scoring.
#include <cstdint>
#include <string_view>

namespace qvr {

// The name of an old-style licensee code; empty for the 64 codes without one.
std::string_view licenseeName(uint8_t code);

inline bool isNamedLicensee(uint8_t code) { return !licenseeName(code).empty(); }

}  // namespace qvr
