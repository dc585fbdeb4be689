#include "simulation/simulation_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace kivra {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

LociSetFigures subset(int size, const std::string& loci, double correct, std::optional<double> se = 0.01) {
    LociSetFigures f;
    f.size = size;
    f.loci = loci;
    f.correct = correct;
    f.correctness.mean = correct;
    f.correctness.sd = se ? std::optional<double>(*se * 2) : std::nullopt;
    f.correctness.se = se;
    f.correctness.iterations = 4;
    f.correctCollected = correct;
    f.shares = {0.5, 0.3, 0.2};
    f.figures.push_back({"correct", "all", f.correctness});
    return f;
}

struct Written {
    std::ostringstream summary, ranking, sizes;
    TextWriter summaryOut{summary}, rankingOut{ranking}, sizesOut{sizes};
};

TEST(SimulationTables, RanksSubsetsBestFirstWithinTheirSizeAndSummarisesEachSize) {
    Written w;
    SimulationTables tables(LociStrategy::MinimalSubsets, 0.9, 1, 4);
    tables.start(&w.summaryOut, &w.rankingOut, &w.sizesOut);
    tables.add(subset(1, "A", 0.5));
    tables.add(subset(1, "B", 0.7));
    tables.add(subset(1, "C", 0.5));
    // Sizes 2: two subsets reach the criterion; the same proportion summed in another order ties.
    tables.add(subset(2, "A+B", 0.95));
    tables.add(subset(2, "A+C", 0.6));
    tables.add(subset(2, "B+C", 0.95 + 1e-15));
    tables.finish();

    const auto ranking = lines(w.ranking.str());
    ASSERT_EQ(ranking.size(), 7u);
    EXPECT_EQ(ranking[0],
              "size\tloci\tcorrect\tcorrect_collected\tcorrect_uncollected\tshare_2_collected\t"
              "share_1_collected\tshare_0_collected\tsd\tse\trank");
    EXPECT_EQ(ranking[1], "1\tB\t0.7\t0.7\t\t0.5\t0.3\t0.2\t0.02\t0.01\t1");
    EXPECT_EQ(cells(ranking[2])[1], "A");  // equally good subsets keep their order and share the rank
    EXPECT_EQ(cells(ranking[2])[10], "2");
    EXPECT_EQ(cells(ranking[3])[1], "C");
    EXPECT_EQ(cells(ranking[3])[10], "2");
    EXPECT_EQ(cells(ranking[4])[1], "A+B");
    EXPECT_EQ(cells(ranking[5])[1], "B+C");
    EXPECT_EQ(cells(ranking[5])[10], "1");
    EXPECT_EQ(cells(ranking[6])[10], "3");
    EXPECT_EQ(w.ranking.str().find('\r'), std::string::npos);

    const auto sizes = lines(w.sizes.str());
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0],
              "size\tsubsets\tbest_loci\tbest_correct\tbest_se\tmean_correct\tmean_se\tworst_correct\t"
              "reaching_criterion\tanswer");
    EXPECT_EQ(sizes[1],
              "1\t3\tB\t0.7\t0.01\t0.566667\t" + formatDouble(std::sqrt(3e-4) / 3) + "\t0.5\t0\tno");
    EXPECT_EQ(cells(sizes[2])[2], "A+B");
    EXPECT_EQ(cells(sizes[2])[8], "2");
    EXPECT_EQ(cells(sizes[2])[9], "yes");

    // The summary rows of the best subset of each size.
    const auto summary = lines(w.summary.str());
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0], "size\tloci\tfigure\tclass\tmean\tsd\tse\titerations");
    EXPECT_EQ(summary[1], "1\tB\tcorrect\tall\t0.7\t0.02\t0.01\t4");
    EXPECT_EQ(summary[2], "2\tA+B\tcorrect\tall\t0.95\t0.02\t0.01\t4");

    const auto answer = tables.answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(subsetAnswerLines(*answer),
              (std::vector<std::string>{
                  "smallest number of loci reaching 0.9: 2 (correct decisions over all allocation decisions)",
                  "best subset: A+B", "correct decisions: 0.95, standard error 0.01 over 4 iterations",
                  "2 of the 3 subsets of 2 loci reach 0.9"}));
}

TEST(SimulationTables, AllSubsetsHaveNoCriterionColumnsAndListTheBestOfEachSize) {
    Written w;
    SimulationTables tables(LociStrategy::AllSubsets, 0.98, 1, 1);
    tables.start(&w.summaryOut, &w.rankingOut, &w.sizesOut);
    tables.add(subset(1, "A", 0.4, std::nullopt));
    tables.add(subset(2, "A+B", 0.8, std::nullopt));
    tables.finish();
    const auto sizes = lines(w.sizes.str());
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[1], "1\t1\tA\t0.4\t\t0.4\t\t0.4\t\t");  // one iteration: no standard error
    EXPECT_EQ(subsetAnswerLines(*tables.answer()),
              (std::vector<std::string>{
                  "best subset of each size (correct decisions over all allocation decisions):",
                  "1 locus: 0.4 A", "2 loci: 0.8 A+B"}));
}

TEST(SimulationTables, ChoiceAndSequenceRunsWriteOnlyTheirSummaryRowsAsTheyCome) {
    Written w;
    SimulationTables tables(LociStrategy::CumulativeSequence, 0.98, 1, 4);
    tables.start(&w.summaryOut, &w.rankingOut, &w.sizesOut);
    tables.add(subset(1, "B", 0.5));
    EXPECT_EQ(lines(w.summary.str()).size(), 2u);
    tables.add(subset(2, "B+A", 0.6));
    tables.finish();
    EXPECT_EQ(lines(w.summary.str()).size(), 3u);
    EXPECT_EQ(w.ranking.str(), "");
    EXPECT_EQ(w.sizes.str(), "");
    EXPECT_FALSE(tables.answer());
}

}  // namespace
}  // namespace kivra
