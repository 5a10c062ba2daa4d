/*
 * Checks that RomBuffer stays at least kRomBufferSize bytes long, reads as zero past the latest
 * image, and grows on reserve without ever shrinking.
 */
#include "library/rom_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rom/rom_analysis.h"

namespace qvr {
namespace {

TEST(RomBuffer, BytesBeyondEachImageReadAsZero) {
    RomBuffer buffer;
    ASSERT_EQ(buffer.size(), kRomBufferSize);
    std::memset(buffer.beginWrite(5000), 0xAB, 5000);
    buffer.finishImage(5000);
    std::memset(buffer.beginWrite(100), 0xCD, 100);
    buffer.finishImage(100);
    // The range runs one past size() to take in the spare zero byte, so a 100-byte image after a
    // 5000-byte one must leave every byte from 100 on cleared.
    EXPECT_TRUE(std::all_of(buffer.data() + 100, buffer.data() + buffer.size() + 1,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(buffer.data()[99], 0xCD);
}

TEST(RomBuffer, GrowsForLargerImagesAndKeepsItsSize) {
    RomBuffer buffer;
    std::memset(buffer.beginWrite(10), 0x11, 10);
    buffer.reserve(kRomBufferSize + 1000);
    EXPECT_EQ(buffer.size(), kRomBufferSize + 1000);
    EXPECT_EQ(buffer.data()[9], 0x11);
    EXPECT_EQ(buffer.data()[kRomBufferSize + 1000], 0);  // the spare byte
    buffer.finishImage(0);
    buffer.reserve(10);
    EXPECT_EQ(buffer.size(), kRomBufferSize + 1000);
    EXPECT_EQ(buffer.data()[9], 0);
}

}  // namespace
}  // namespace qvr
