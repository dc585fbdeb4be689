#include "simulation/random_source.h"

#include <ctime>

namespace kivra {
int RandomSource::wideIndex(int n) {
    const long long high = next();
    const long long v = high * GeneratorRange + next();
    return static_cast<int>(v % n);
}

void RandomSource::discard(std::uint64_t draws) {
    // n steps of x -> a x + c are x -> A x + C; A and C are built from the steps of 2^k draws.
    std::uint32_t multiplier = 1, increment = 0;
    std::uint32_t stepMultiplier = 214013u, stepIncrement = 2531011u;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement = (stepMultiplier + 1u) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    state_ = multiplier * state_ + increment;
}

int RandomSource::drawsPerIndex(int n) {
    if (n < 1) return 0;
    return n <= GeneratorRange ? 1 : 2;
}

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace kivra
