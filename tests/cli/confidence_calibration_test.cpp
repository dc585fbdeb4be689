// The confidence levels are honest on data the program did not make: populations of known parentage
// drawn by a generator of the test's own, each allocated with the critical values of the parental
// simulation that matches its study. Among the parents flagged at 95% (80%), the share of true
// parents must be at least 0.95 (0.80) within its binomial margin. A larger run of the same check
// is bench/calibration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/calibration_check.h"
#include "support/test_files.h"

using kivra::test::CalibrationTally;
using kivra::test::PedigreeDesign;
using kivra::test::TempDir;

namespace {

// One population, in a folder of its own.
CalibrationTally calibrate(const PedigreeDesign& d, int iterations) {
    TempDir dir;
    try {
        return kivra::test::calibratePopulation(d, iterations, KIVRA_CLI_PATH, dir.path().string());
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

void expectHonest(const CalibrationTally& t, const char* mode) {
    const double levels[2] = {0.95, 0.80};
    std::printf(
        "%s: %lld offspring, %lld parents named, %lld right; lod 95%%: %lld of %lld right, 80%%: %lld of "
        "%lld; delta alone 95%%: %lld of %lld, 80%%: %lld of %lld\n",
        mode, t.offspring, t.named, t.namedRight, t.lod[0].right, t.lod[0].flagged, t.lod[1].right,
        t.lod[1].flagged, t.delta[0].right, t.delta[0].flagged, t.delta[1].right, t.delta[1].flagged);
    for (int l = 0; l < 2; ++l) {
        // Enough flagged parents for the check to mean something.
        EXPECT_GE(t.lod[l].flagged, 150) << mode << " at " << levels[l];
        EXPECT_TRUE(kivra::test::atLeastWithinMargin(t.lod[l], levels[l]))
            << mode << ": " << t.lod[l].right << " of " << t.lod[l].flagged << " flagged at " << levels[l]
            << " are true parents";
    }
    // The levels are worth having: flagged parents are right more often than named ones.
    EXPECT_GT(t.lod[0].share(), static_cast<double>(t.namedRight) / static_cast<double>(t.named)) << mode;
}

TEST(CalibrationOnKnownPedigrees, NamedParentsAtALevelAreTrueAtLeastThatOften) {
    CalibrationTally nonSexed;
    for (std::uint64_t seed : {101, 102, 103}) {
        PedigreeDesign d;
        d.seed = seed;
        nonSexed.add(calibrate(d, 30));
    }
    expectHonest(nonSexed, "non-sexed");

    CalibrationTally sexed;
    for (std::uint64_t seed : {201, 202}) {
        PedigreeDesign d;
        d.sexed = true;
        d.sampled = 60;
        d.unsampled = 15;
        d.loci = 8;
        d.seed = seed;
        sexed.add(calibrate(d, 30));
    }
    expectHonest(sexed, "sexed");
}

}  // namespace
