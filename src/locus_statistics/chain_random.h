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

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Uniform on 0 ... bound - 1 (bound >= 1), without modulo bias (Lemire's multiply-and-reject on
    // 32-bit draws).
    std::uint32_t below(std::uint32_t bound) {
        std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next() >> 32)) * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next() >> 32)) * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }
    // Uniform on [0, 1).
    double fraction();

  private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4];
};

// The seed of one chain: the user's seed mixed with the locus name and the set of individuals, so that
// a locus gets the same draws whatever the other loci of the file.
std::uint64_t chainSeed(std::uint32_t seed, std::string_view locusName, std::string_view setName);

}  // namespace kivra
