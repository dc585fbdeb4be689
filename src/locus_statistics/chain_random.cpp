#include "locus_statistics/chain_random.h"

namespace kivra {
namespace {

std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

ChainRandom::ChainRandom(std::uint64_t seed) {
    std::uint64_t state = seed;
    for (auto& word : s_) word = splitMix(state);
}

std::uint64_t ChainRandom::next() {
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

std::uint32_t ChainRandom::below(std::uint32_t bound) {
    // Lemire's multiply-and-reject on 32-bit draws.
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

double ChainRandom::fraction() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::uint64_t chainSeed(std::uint32_t seed, std::string_view locusName, std::string_view setName) {
    std::uint64_t state = seed;
    std::uint64_t mixed = splitMix(state);
    state = mixed ^ fnv1a(locusName);
    mixed = splitMix(state);
    state = mixed ^ fnv1a(setName);
    return splitMix(state);
}

}  // namespace kivra
