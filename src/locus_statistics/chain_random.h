#pragma once

#include <cstdint>
#include <string_view>

namespace kivra {

// The random source of the Markov chains of the Hardy-Weinberg test (xoshiro256**, seeded through
// splitmix64). Its own, so that the test's draws are the same on every platform and never touch the
// simulations' random source.
class ChainRandom {
  public:
    explicit ChainRandom(std::uint64_t seed);

    std::uint64_t next();
    // Uniform on 0 ... bound - 1 (bound >= 1), without modulo bias.
    std::uint32_t below(std::uint32_t bound);
    // Uniform on [0, 1).
    double fraction();

  private:
    std::uint64_t s_[4];
};

// The seed of one chain: the user's seed mixed with the locus name and the set of individuals, so that
// a locus gets the same draws whatever the other loci of the file.
std::uint64_t chainSeed(std::uint32_t seed, std::string_view locusName, std::string_view setName);

}  // namespace kivra
