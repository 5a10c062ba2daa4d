/*
 * Draws one value from a generator seeded as given and folds it onto list indices.
 */
#include "library/random_pick.h"

#include <ctime>

namespace qvr {

uint32_t processorTimeSeed() { return uint32_t(std::clock()); }

int pickRandomIndex(int itemCount, uint32_t seed) {
    if (itemCount <= 0) return -1;
    return RandomGenerator(seed).next() % itemCount;
}

}  // namespace qvr
