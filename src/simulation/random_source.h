#pragma once

#include <cstdint>

namespace kivra {

// The random source of a simulation run: a 15-bit linear congruential generator,
// state = state x 214013 + 2531011 (mod 2^32), next = (state >> 16) & 0x7FFF, seeded by state = seed.
// An object, not a global: a run owns one and draws from it in the order the run specifies, so a
// seed gives the same sequence of draws and the same result files.
class RandomSource {
  public:
    explicit RandomSource(std::uint32_t seed) : state_(seed) {}

    // The next 15-bit integer, 0 ... 32767.
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

    // next % n, for n >= 1. When n exceeds 32768, one value is made of two consecutive draws,
    // v = first x 32768 + second, and v % n is returned (so every slot can be drawn). n < 1 draws
    // nothing and gives 0.
    int randomIndex(int n) {
        if (n < 1) return 0;
        if (n <= GeneratorRange) return next() % n;
        return wideIndex(n);
    }

    // next % 2.
    int randomBit() { return next() % 2; }

    // A fraction in [0, 1) at a resolution of 10^-6: one value of two consecutive draws,
    // v = first x 32768 + second, and (v mod 10^6) / 10^6. The resolution does not depend on the
    // allele digits, so that a draw can reach every probability of an error model or a frequency.
    double randomFraction() {
        constexpr int Resolution = 1000000;
        const int high = next();
        const int v = high * GeneratorRange + next();  // below 2^30
        return static_cast<double>(v % Resolution) / static_cast<double>(Resolution);
    }

    // Makes `draws` calls of next() whose values nobody reads (a few draws: cheaper than discard).
    void skip(int draws) {
        for (int k = 0; k < draws; ++k) state_ = state_ * 214013u + 2531011u;
    }

    // Advances the generator by `draws` calls of next() without making them (a jump of the linear
    // congruential recurrence, in about log2(draws) steps).
    void discard(std::uint64_t draws);

    // The calls of next() one randomFraction() or one randomIndex(n) makes.
    static constexpr int DrawsPerFraction = 2;
    static int drawsPerIndex(int n);

    std::uint32_t state() const { return state_; }

  private:
    static constexpr int GeneratorRange = 32768;
    int wideIndex(int n);  // randomIndex past GeneratorRange

    std::uint32_t state_;
};

// The clock in seconds, the seed of a run when the user gives none.
std::uint32_t clockSeed();

}  // namespace kivra
