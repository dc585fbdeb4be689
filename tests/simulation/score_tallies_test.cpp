#include "simulation/score_tallies.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace kivra {
namespace {

using Visited = std::vector<std::pair<ScoreBin, long long>>;

Visited descending(const ScoreTallies& tallies) {
    Visited v;
    tallies.forEachDescending(
        [&](ScoreBin bin, const ScoreTallies::Tally& t) { v.emplace_back(bin, t.named); });
    return v;
}

Visited descending(const std::map<ScoreBin, long long>& counts) {
    Visited v;
    for (auto it = counts.rbegin(); it != counts.rend(); ++it) v.emplace_back(it->first, it->second);
    return v;
}

// Bins near each other, far apart (past the widest window, on both sides), at the infinite bins and
// at a bin asked for without a count: the bins asked for, from the highest down, as a map keeps them.
TEST(ScoreTallies, VisitsTheBinsAskedForFromTheHighestDownAsAnOrderedMap) {
    struct Case {
        const char* name;
        std::vector<ScoreBin> bins;
    };
    const std::vector<Case> cases = {
        {"none", {}},
        {"close together, in any order", {5, -3, 5, 120, 0, -3, 7}},
        {"a window widening downward then upward", {0, -100, -5000, 20000, 60000}},
        {"past the widest window on both sides", {0, 70000, -70000, 140000, 1, -1}},
        {"far bins that a later window takes in", {100000, 0, 30000, 60000, 90000, 99999}},
        {"the infinite bins", {InfiniteScoreBin, -InfiniteScoreBin, 12, InfiniteScoreBin, -InfiniteScoreBin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreTallies tallies;
        std::map<ScoreBin, long long> counts;
        for (ScoreBin bin : c.bins) {
            ++tallies.at(bin).named;
            ++counts[bin];
        }
        (void)tallies.at(3);  // asked for, never counted
        counts[3] += 0;
        EXPECT_EQ(descending(tallies), descending(counts));
    }
}

TEST(ScoreTallies, KeepsEveryCountOverManyScattered) {
    std::mt19937 random(11);
    std::normal_distribution<double> near(0.0, 3000.0);
    std::uniform_int_distribution<int> farAway(0, 9);
    ScoreTallies tallies;
    std::map<ScoreBin, long long> counts;
    for (int k = 0; k < 20000; ++k) {
        ScoreBin bin = static_cast<ScoreBin>(near(random));
        if (farAway(random) == 0) bin *= 40;
        tallies.at(bin).named += 2;
        tallies.at(bin).right += 1;
        counts[bin] += 2;
    }
    EXPECT_EQ(descending(tallies), descending(counts));
    long long right = 0;
    tallies.forEachDescending([&](ScoreBin, const ScoreTallies::Tally& t) { right += t.right; });
    EXPECT_EQ(right, 20000);
}

}  // namespace
}  // namespace kivra
