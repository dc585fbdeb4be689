#include "simulation/nonsexed/nonsexed_result_writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "simulation/nonsexed/nonsexed_subset_writers.h"

namespace kivra {
namespace {

std::string crlf(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Two C x C pseudo-offspring, no uncollected parents: one allocated to both true parents, one
// with a rejected wrong parent kept.
IterationValues collectedOnlyIteration() {
    DecisionCounters c{};
    scoreDecision(c, OriginClass::CxC, {2, 0, 1, 0, 1, 0, 0});
    scoreDecision(c, OriginClass::CxC, {2, 0, 2, 0, 1, 1, 0});
    std::array<PairOutcomes, 3> pairs{};
    pairs[0] = {1, 1, 0, 0, 0};
    return iterationValues(c, pairs, {2, 0, 0}, 1.0);
}

TEST(DetailedSummary, IterationBlockWithEmptyClassesWritesZeros) {
    std::ostringstream s;
    TextWriter out(s);
    writeDetailedSummaryIteration(out, 1, {2, 0, 0}, collectedOnlyIteration());
    const std::string expected = crlf(
        "Iteration n1\n"
        "Parental origin\t\t\t\tAllocated to\tResult\tFrequency\n"
        "\n"
        "1) (pseudo)collected parent X (pseudo)collected parent\t\t\t\t2 collected\t2 correct\t0.5\n"
        "\t\t\t\t\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0\n"
        "\t# of offspring =2\t\t\t1 collected\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0.5\n"
        "\t\t\t\t0 collected\t0 correct\t0\n"
        "\n"
        "Frequency of correct allocation or non allocation :\t\t\t\t0.5\n"
        "\t\t\t\t( 2x0.5+ 1x0+ 0x0+ 1x0+ 0x0.5+ 0x0)/2 =0.5\n"
        "\n"
        "\n"
        "2) (pseudo)collected parent X uncollected parent\t\t\t\t2 collected\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0\n"
        "\t# of offspring =0\t\t\t1 collected\t2 correct\t0\n"
        "\t\t\t\t\t1 correct\t0\n"
        "\t\t\t\t0 collected\t1 correct\t0\n"
        "\n"
        "Frequency of correct allocation or non allocation :\t\t\t\t0\n"
        "\t\t\t\t( 1x0+ 0x0+ 2x0+ 1x0+ 1x0)/2 =0\n"
        "\n"
        "\n"
        "3) uncollected parent X uncollected parent\t\t\t\t2 collected\t0 correct\t0\n"
        "\t\t\t\t1 collected\t1 correct\t0\n"
        "\t# of offspring =0\t\t\t0 collected\t2 correct\t0\n"
        "\n"
        "Frequency of correct allocation or non allocation :\t\t\t\t0\n"
        "\t\t\t\t( 0x0+ 1x0+ 2x0)/2 =0\n"
        "\n"
        "\n"
        "GLOBAL : all offspring\t\t\t\t2 collected\t2 correct\t0.5\n"
        "\t\t\t\t\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0\n"
        "\t# of offspring =2\t\t\t1 collected\t2 correct\t0\n"
        "\t\t\t\t\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0.5\n"
        "\t\t\t\t0 collected\t2 correct\t0\n"
        "\t\t\t\t\t1 correct\t0\n"
        "\t\t\t\t\t0 correct\t0\n"
        "\n"
        "Frequency of correct allocation or non allocation :\t\t\t\t\t\t0.5\n"
        "\n"
        "\n"
        "\n");
    EXPECT_EQ(s.str(), expected);
}

TEST(GlobalResults, EndBlockOfOneIterationHasZeroDeviations) {
    const std::vector<IterationValues> its = {collectedOnlyIteration()};
    std::ostringstream s;
    TextWriter out(s);
    writeGlobalResultsIteration(out, 1, its[0].globalPairs);
    writeGlobalResultsEnd(out, summarizePairOutcomes(its));
    EXPECT_EQ(s.str(), crlf("1\t0.5\t0.5\t0\t0\t0\t--->\t0.5\t0.5\t0\n"
                            "\tCorr_2_par\tCorr_1_par\tCorr_0_par\tAmbiguous\tNulls\t--->\t"
                            "Corr_2_par/all assigned\tCorr_1_par/all assigned\tCorr_0_par/all assigned\n"
                            "mean\t0.5\t0.5\t0\t0\t0\t--->\t0.5\t0.5\t0\n"
                            "std deviation\t0\t0\t0\t0\t0\t--->\t0\t0\t0\n"));
}

TEST(PartialResults, ImpossibleOutcomesAreWrittenAsZero) {
    std::ostringstream s;
    TextWriter out(s);
    writePartialResultsIteration(out, 3, OriginClass::UxU, {0.5, 0.25, 0.75, 0, 0.25});
    EXPECT_EQ(s.str(), crlf("3\t0\t0\t0.75\t0\t0.25\n"));
}

TEST(Summary, NoUncollectedParentsShowNotApplicable) {
    NonSexedSimulationSettings settings;
    settings.parental = true;
    settings.parentsFile = "parents.txt";
    settings.lociFile = "loci.txt";
    settings.iterations = 1;
    settings.offspringCount = 2;
    settings.pFocal = 1;
    NonSexedRunFacts facts;
    facts.settings = &settings;
    facts.collectedParentsFile = "parents.txt";
    facts.collectedCount = 6;
    facts.p = 1;
    facts.counts = {2, 0, 0};
    facts.adjusted = {2, 0, 0};
    const std::vector<IterationValues> its = {collectedOnlyIteration()};
    std::ostringstream s;
    TextWriter out(s);
    writeSummary(out, facts, {{"L1", 2}, {"L2", 4}}, its, summarizeDecisions(its, facts.counts));
    const std::string text = s.str();

    EXPECT_EQ(text.substr(0, text.find("DISTRIBUTIONS")),
              crlf("PARAMETERS\n"
                   "Type of simulations : non-sexed parental\n"
                   "\n"
                   "Collected parents file :\t\t\t\tparents.txt\n"
                   "Sample file to generate pseudo-collected parents :\t\t\t\tNone\n"
                   "Sample file to generate uncollected parents :\t\t\t\tNone\n"
                   "Name of loci file\t\t\t\tloci.txt\n"
                   "Size of collected parental group :\t\t\t\t6\n"
                   "Size of uncollected parents :\t\t\t\t0\n"
                   "Number of iterations :\t\t\t\t1\n"
                   "Number of pseudo-offspring generated at each iteration :\t\t\t\t2\n"
                   "\n"
                   "Error model\t\t0\t0\t1\t0\t0\n"
                   "Maximum offset tolerance :\t\t2\n"
                   "\n"
                   "Choice of loci :\t\tL1\t(Unit distance = 2    <=>  Di)\n"
                   "\t\tL2\t(Unit distance = 4    <=>  Tetra)\n"
                   "\t\t\n"
                   "\n"));
    EXPECT_NE(text.find(crlf("Iteration # :\t\tC X C\tC X U\tU X U\tGLOBAL\n"
                             "1\t\t0.5\tNA\tNA\t0.5\t\n"
                             "\n"
                             "\tAverage :\t0.5\tNA\tNA\t0.5\n"
                             "\tSD    :\t0\tNA\tNA\t0\n"
                             "\n"
                             "\n"
                             "STATISTICS OVER ALL ITERATIONS\n")),
              std::string::npos);
    // An empty class keeps its rows with NA but loses its heading line.
    EXPECT_NE(text.find(crlf("\n"
                             "Number of pseudo-offspring generated per iteration =0\n"
                             "Results from allocation\t\tFrequencies average\t\tSD\n"
                             "2 allocated\t1 correct\tNA\t\tNA\n"
                             "\t0 correct\tNA\t\tNA\n"
                             "1 allocated\t2 correct\tNA\t\tNA\n")),
              std::string::npos);
    EXPECT_NE(text.find(crlf("1)    C X C\tPseudo-offspring from two (pseudo)collected parents\n"
                             "Number of pseudo-offspring generated per iteration =2\n"
                             "Results from allocation\t\tFrequencies average\t\tSD\n"
                             "2 allocated\t2 correct\t0.5\t\t0\n")),
              std::string::npos);
    const std::string end = crlf(
        "0 allocated\t2 correct\t0\t0\n"
        "\t1 correct\t0\t0\n"
        "\t0 correct\t0\t0\n"
        "\n"
        "Frequency correct :\t\t0.5\t0\n");
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
}  // namespace kivra

namespace kivra {
namespace {

TEST(SubsetFiles, BannersSuccessLineAndSummaryRowsAreJoinedAsWritten) {
    std::ostringstream s;
    TextWriter out(s);
    writeSizeBanner(out, BannerFile::Results, 2);
    writeSizeBanner(out, BannerFile::Matrices, 2);
    writeSizeBanner(out, BannerFile::Summary, 10);
    writeSuccessLine(out, 0.98, 3);
    DecisionSummary d;
    d.pairAllocations = 0.5;
    d.oneCollected = 0.25;
    d.noneCollected = 0.25;
    d.anyCorrect = 0.9;
    d.collectedCorrect = 0.8;
    d.uncollectedCorrect = 1;
    writeSubsetSummaryRows(out, d);
    EXPECT_EQ(s.str(), crlf("*****************2loci**********************\n\n"
                            "******************2loci**********************\n\n"
                            "***************************10loci***************************\n\n"
                            "Your success criteria (0.98) has been reached with3loci.\n"
                            "\tNumber of collected parents allocated\t\t\t\tCorrectness of allocations\n"
                            "\t2 collect\t1 collect\t0 collect\t\tall\tcollected\tuncollected\n"
                            "Mean\t0.5\t0.25\t0.25\t\t0.9\t0.8\t1\n\n"));
}

}  // namespace
}  // namespace kivra
