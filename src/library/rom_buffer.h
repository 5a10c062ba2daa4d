#pragma once
// The scan's one working buffer. Every image is read into it from offset 0 and analysed in
// place; the analysis relies on every byte beyond the image reading as zero. Instead of
// zero-filling the whole buffer before each read, the buffer remembers how far earlier writes
// reached and clears only that part when the next image is shorter.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvr {

class RomBuffer {
public:
    RomBuffer();

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    // The usable length (at least kRomBufferSize); one spare zero byte follows it.
    size_t size() const { return bytes_.size() - 1; }

    // Grows the buffer to hold at least `length` bytes, keeping its contents. It never shrinks.
    void reserve(size_t length);
    // Announces a write of up to `end` bytes from offset 0; call before writing.
    uint8_t* beginWrite(size_t end);
    // The image now is the first `length` bytes: everything written beyond it is cleared.
    void finishImage(size_t length);

    // The largest length asked of the buffer (reserve, beginWrite) since resetDemand: what the
    // work since then would have grown a buffer of the scan's own to.
    size_t demand() const { return demand_; }
    void resetDemand() { demand_ = 0; }

private:
    std::vector<uint8_t> bytes_;
    size_t written_ = 0;  // bytes from offset 0 that may be non-zero
    size_t demand_ = 0;
};

}  // namespace qvr
