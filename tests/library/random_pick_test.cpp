/*
 * Checks that the generator gives fixed values from seed 1 and stays within 0 to kMax from another
 * seed, and that a pick is its first value modulo the count, or -1 when the count is zero.
 */
#include "library/random_pick.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(RandomPick, GeneratorMatchesTheClassicSequence) {
    RandomGenerator seeded(1);
    EXPECT_EQ(seeded.next(), 41);
    EXPECT_EQ(seeded.next(), 18467);
    EXPECT_EQ(seeded.next(), 6334);
    RandomGenerator other(12345);
    for (int i = 0; i < 1000; ++i) {
        int v = other.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RandomGenerator::kMax);
    }
}

// The first argument is the count and the second the seed: count 10 with seed 1 takes the first
// value 41, and 41 % 10 gives 1; a count of 1 gives 0 for any seed.
TEST(RandomPick, IndexIsTheFirstValueModuloTheCount) {
    EXPECT_EQ(pickRandomIndex(0, 1), -1);
    EXPECT_EQ(pickRandomIndex(1, 99), 0);
    EXPECT_EQ(pickRandomIndex(10, 1), 1);  // 41 % 10
    EXPECT_EQ(pickRandomIndex(100, 1), 41);
}

}  // namespace
}  // namespace qvr
