// Random numbers for the game: integers in a half-open range and floats, seedable for tests.
#pragma once

#include <cstdint>
#include <random>

namespace oru {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

  private:
    std::mt19937_64 engine_;
};

}  // namespace oru
