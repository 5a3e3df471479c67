// Random ranges.
#include "platform/engine/random.h"

namespace oru {

// The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    // Equal or reversed bounds return here, so the distribution gets ordered ones.
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine_);
}

}  // namespace oru
