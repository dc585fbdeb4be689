#include "simulation/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivra {
namespace {

TEST(RandomSource, FirstValuesForSeedOne) {
    RandomSource random(1);
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(random.next(), value);
}

// Each draw rule against the raw values of the same seed.
TEST(RandomSource, DrawRules) {
    struct Case {
        const char* name;
        double (*draw)(RandomSource&);
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"randomIndex(10)", [](RandomSource& r) { return double(r.randomIndex(10)); }, {1, 7, 4, 0}},
        {"randomIndex(1)", [](RandomSource& r) { return double(r.randomIndex(1)); }, {0, 0, 0, 0}},
        {"randomBit", [](RandomSource& r) { return double(r.randomBit()); }, {1, 1, 0, 0}},
        // Beyond 32768 one value is made of two draws: 41 x 32768 + 18467, 6334 x 32768 + 26500.
        {"randomIndex(100000)",
         [](RandomSource& r) { return double(r.randomIndex(100000)); },
         {(41LL * 32768 + 18467) % 100000, (6334LL * 32768 + 26500) % 100000}},
        // A fraction is always made of two draws, at a resolution of 10^-6.
        {"randomFraction",
         [](RandomSource& r) { return r.randomFraction(); },
         {double((41LL * 32768 + 18467) % 1000000) / 1000000,
          double((6334LL * 32768 + 26500) % 1000000) / 1000000,
          double((19169LL * 32768 + 15724) % 1000000) / 1000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource random(1);
        for (double value : c.expected) EXPECT_EQ(c.draw(random), value);
    }
}

TEST(RandomSource, TwoSourcesOfOneSeedGiveOneSequence) {
    RandomSource a(20261218), b(20261218), other(20261219);
    bool differs = false;
    for (int k = 0; k < 100; ++k) {
        const int x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != other.next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, DiscardJumpsAsFarAsTheDrawsItStandsFor) {
    for (std::uint64_t draws : {0ull, 1ull, 2ull, 3ull, 7ull, 1000ull, 65537ull}) {
        RandomSource jumped(77), drawn(77);
        jumped.discard(draws);
        for (std::uint64_t k = 0; k < draws; ++k) (void)drawn.next();
        EXPECT_EQ(jumped.state(), drawn.state()) << draws;
        EXPECT_EQ(jumped.next(), drawn.next()) << draws;
    }
}

// The number of calls of next() a draw makes, as the replay of skipped iterations counts them.
TEST(RandomSource, DrawCountsOfFractionsAndIndices) {
    auto callsOf = [](auto draw) {
        RandomSource random(5), counter(5);
        draw(random);
        int calls = 0;
        while (counter.state() != random.state() && calls < 4) {
            (void)counter.next();
            ++calls;
        }
        return calls;
    };
    EXPECT_EQ(callsOf([](RandomSource& r) { (void)r.randomFraction(); }), RandomSource::DrawsPerFraction);
    for (int n : {0, 1, 2, 32768, 32769, 50000})
        EXPECT_EQ(callsOf([&](RandomSource& r) { (void)r.randomIndex(n); }), RandomSource::drawsPerIndex(n))
            << n;
}

}  // namespace
}  // namespace kivra
