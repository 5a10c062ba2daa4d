#pragma once
// Entry names as zip archives store them. A name is written as its bytes, which are UTF-8 here,
// and carries the format's UTF-8 flag (bit 11 of the general purpose flags) when it holds more
// than plain ASCII, so that other archive tools show it as it is. A name read without the flag
// is taken as UTF-8 when it is valid UTF-8 (archives written before the flag was set), and
// otherwise as code page 437, the format's own single-byte encoding.
#include <cstdint>
#include <string>

namespace qvr {

inline constexpr unsigned long kZipUtf8NameFlag = 1ul << 11;

// The general purpose flags a new entry of this name starts from: the UTF-8 flag for a valid
// UTF-8 name that is not plain ASCII, else none (bytes that are not UTF-8 are not called so).
unsigned long zipNameFlags(const std::string& name);

// The name of an entry, in UTF-8, from its stored bytes and its general purpose flags.
std::string zipEntryName(const std::string& stored, unsigned long flags);

bool isValidUtf8(const std::string& text);

}  // namespace qvr
