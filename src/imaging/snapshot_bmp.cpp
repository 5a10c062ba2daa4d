/*
 * Builds the BMP header for the fixed snapshot size through writeBmpHeader and puts it in front of
 * an emulator snapshot's pixel bytes.
 */
#include "imaging/snapshot_bmp.h"

#include "imaging/bmp_codec.h"
#include "platform/byte_io.h"

namespace qvr {

std::vector<uint8_t> SnapshotBmpHeader() {
    std::vector<uint8_t> header;
    ByteWriter out(header);
    writeBmpHeader(out, kSnapshotWidth, kSnapshotHeight);
    return header;
}

std::optional<std::vector<uint8_t>> rewriteSnapshotBmp(std::span<const uint8_t> emulatorFile) {
    // A file shorter than 26 + 171,264 bytes fails; a longer one is cut at that length.
    if (emulatorFile.size() < kEmulatorSnapshotHeaderSize + kSnapshotPixelBytes)
        return std::nullopt;
    std::vector<uint8_t> file = SnapshotBmpHeader();
    const uint8_t* pixels = emulatorFile.data() + kEmulatorSnapshotHeaderSize;
    file.insert(file.end(), pixels, pixels + kSnapshotPixelBytes);
    return file;
}

}  // namespace qvr
