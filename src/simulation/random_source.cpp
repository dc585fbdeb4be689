#include "simulation/random_source.h"

#include <ctime>

namespace kivra {
namespace {

constexpr long long GeneratorRange = 32768;

}  // namespace

int RandomSource::randomIndex(int n) {
    if (n < 1) return 0;
    if (n <= GeneratorRange) return next() % n;
    const long long high = next();
    const long long v = high * GeneratorRange + next();
    return static_cast<int>(v % n);
}

double RandomSource::randomFraction(int digits) {
    long long range = 1;
    for (int k = 0; k < digits && range <= GeneratorRange * GeneratorRange; ++k) range *= 10;
    long long v = next();
    if (range > GeneratorRange) v = v * GeneratorRange + next();
    return static_cast<double>(v % range) / static_cast<double>(range);
}

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace kivra
