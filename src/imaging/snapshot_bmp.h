#pragma once
// The emulator's BMP screenshots: 256 x 223 pixels of 3 bytes behind a 26-byte header. Before
// they are decoded they are rewritten with `SnapshotBmpHeader`, the ordinary 54-byte header of
// such a bitmap, in front of the same pixel bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvr {

inline constexpr uint32_t kSnapshotWidth = 256;
inline constexpr uint32_t kSnapshotHeight = 223;
inline constexpr size_t kEmulatorSnapshotHeaderSize = 26;
inline constexpr size_t kSnapshotPixelBytes = size_t(kSnapshotWidth) * kSnapshotHeight * 3;

// The 54 bytes of `SnapshotBmpHeader`.
std::vector<uint8_t> SnapshotBmpHeader();

// `SnapshotBmpHeader` followed by the 171,264 bytes that follow the emulator file's first 26;
// nullopt when the file is too short to hold them.
std::optional<std::vector<uint8_t>> rewriteSnapshotBmp(std::span<const uint8_t> emulatorFile);

}  // namespace qvr
