/*
 * Reads and writes little-endian integers, floats, raw bytes and text over byte buffers.
 * ByteReader consumes its buffer through take(), whose failure sticks. ByteWriter appends to a
 * caller-owned vector by growing it.
 */
#pragma once
// Little-endian readers and writers over byte buffers. Every read is bounds-checked:
// a read past the end marks the reader failed and yields zero, so a damaged file can
// never cause an out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// Each byte is promoted to int before the shift. Example: bytes 0x34, 0x12 give 0x1234.
inline uint16_t readLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t readLe32(const uint8_t* p) {
    // Each byte is cast to uint32_t first, so that shifting the top byte by 24 cannot overflow a
    // signed int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void writeLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void writeLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }

    uint8_t u8() {
        const uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    uint16_t u16() {
        const uint8_t* p = take(2);
        return p ? readLe16(p) : 0;
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        return p ? readLe32(p) : 0;
    }
    int32_t i32() { return int32_t(u32()); }
    // memcpy carries the stored bit pattern over as it is, rather than converting the integer's
    // value to a float.
    float f32() {
        uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Copies n bytes into out; false (and the reader failed) when fewer remain.
    bool bytes(void* out, size_t n) {
        const uint8_t* p = take(n);
        if (!p) return false;
        if (n) std::memcpy(out, p, n);
        return true;
    }
    // On failure this returns an empty string, so only ok() tells a failed read from an empty
    // field.
    std::string text(size_t n) {
        const uint8_t* p = take(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
    bool skip(size_t n) { return take(n) != nullptr; }

private:
    // pos_ never exceeds size_, so size_ - pos_ cannot wrap. After one failure every later take
    // fails and remaining() is 0. Example: size 3 at position 2, u16 asks for 2 > 1 and yields 0.
    const uint8_t* take(size_t n) {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            pos_ = size_;
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields to a growing buffer.
class ByteWriter {
public:
    // Only a reference is kept, so the vector must outlive the writer.
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) { writeLe16(grow(2), v); }
    void u32(uint32_t v) { writeLe32(grow(4), v); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    void bytes(const void* p, size_t n) {
        // Skipping memcpy when n is 0 avoids passing memcpy a possibly null pointer.
        if (n) std::memcpy(grow(n), p, n);
    }
    void text(std::string_view s) { bytes(s.data(), s.size()); }
    void zeros(size_t n) { out_.resize(out_.size() + n, 0); }

private:
    // resize may reallocate, so the returned pointer is valid only until the next append. Each
    // caller uses it at once.
    uint8_t* grow(size_t n) {
        size_t at = out_.size();
        out_.resize(at + n);
        return out_.data() + at;
    }

    std::vector<uint8_t>& out_;
};

}  // namespace qvr
