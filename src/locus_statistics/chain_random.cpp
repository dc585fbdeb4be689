#include "locus_statistics/chain_random.h"

namespace kivra {
namespace {

std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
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
