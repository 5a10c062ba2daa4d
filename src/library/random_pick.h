#pragma once
// The "?" button's pick: a generator seeded with the processor time used so far draws a
// number from 0 to 32767, taken modulo the number of list items.
#include <cstdint>

namespace qvr {

// The classic C library generator the pick was made with: a linear congruential sequence whose
// values are bits 16..30 of the state.
class RandomGenerator {
public:
    static constexpr int kMax = 32767;
    explicit RandomGenerator(uint32_t seed) : state_(seed) {}
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

// The processor time used so far, in clock ticks: the seed of each pick.
uint32_t processorTimeSeed();

// The list index to launch: -1 for an empty list, else the generator's first value modulo
// `itemCount`.
int pickRandomIndex(int itemCount, uint32_t seed);

}  // namespace qvr
