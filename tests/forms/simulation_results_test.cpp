// The results window's reading of simulation result files: the correctness curve of a cumulative
// sequence and of subsets, the per-class correctness of a run, the mode of a results folder, and a
// message for missing or damaged files.
#include "results/simulation_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/results_folder.h"
#include "support/test_files.h"

using namespace kivra;
using namespace kivra::results;
using kivra::forms::resultsModeOf;
using kivra::test::TempDir;

namespace {

const std::string SexedRuns = std::string(KIVRA_CLI_DATA) + "/sexed_simulation/expected/";
const std::string NonSexedRuns = std::string(KIVRA_CLI_DATA) + "/simulation/expected/";

// The per-iteration correctness table of a non-sexed summary, without uncollected parents.
const std::string NonSexedSummary =
    "PARAMETERS\r\nType of simulations : non-sexed parental\r\n\r\n"
    "DISTRIBUTION OF CORRECT ALLOCATION FREQUENCIES ACCORDING TO PARENTAL ORIGIN :\r\n"
    "Iteration # :\t\tC X C\tC X U\tU X U\tGLOBAL\r\n"
    "1\t\t0.8\tNA\tNA\t0.8\t\r\n\r\n"
    "2\t\t0.6\tNA\tNA\t0.6\t\r\n\r\n"
    "\tAverage :\t0.7\tNA\tNA\t0.7\r\n"
    "\tSD    :\t0.1\tNA\tNA\t0.1\r\n";

const std::string NonSexedMinimalSubsets =
    "PARAMETERS\r\nSuccess criteria =\t0.9\r\n"
    "*************************** 1 loci ***************************\r\n\r\n"
    "Choice of loci :\tL1\r\n"
    "\tNumber of collected parents allocated\t\t\t\tCorrectness of allocations\r\n"
    "\t2 collect\t1 collect\t0 collect\t\tall\tcollected\tuncollected\r\n"
    "Mean\t0.5\t0.3\t0.2\t\t0.6\t0.5\t0.9\r\n\r\n"
    "Choice of loci :\tL2\r\n"
    "\t2 collect\t1 collect\t0 collect\t\tall\tcollected\tuncollected\r\n"
    "Mean\t0.5\t0.3\t0.2\t\t0.8\t0.5\t0.9\r\n\r\n"
    "*************************** 2 loci ***************************\r\n\r\n"
    "Choice of loci :\tL1\tL2\r\n"
    "\t2 collect\t1 collect\t0 collect\t\tall\tcollected\tuncollected\r\n"
    "Mean\t0.5\t0.3\t0.2\t\t0.95\t0.5\t0.9\r\n\r\n"
    "Your success criteria (0.9) has been reached with 2 loci.\r\n";

const std::string NonSexedSequence =
    "NON-SEXED SIMULATION RESULTS FOR A CUMULATIVE SEQUENCE OF LOCI\r\n\r\n"
    "Combinations of loci :\r\n#\r\n"
    "1      ==>\tL3\t\r\n2      ==>\tL3\tL1\t\r\n\r\n"
    "\tPROPORTIONS OF PAIR ALLOCATIONS\t\t\t\tPROPORTIONS OF SINGLE ALLOCATIONS\t\t\t\tESTIMATED CORRECTNESS "
    "PROBABILITIES\r\n"
    "Combin #\t2 coll\t1 coll 1 uncoll\t2 uncoll\t\tcollected\t\t\t\tany alloc\tto coll\tto uncoll\r\n"
    "1      ==>\t0.5\t0.5\t0\t\t0.75\t\t\t\t0.4\t0.5\t0\t\r\n"
    "2      ==>\t1\t0\t0\t\t1\t\t\t\t0.9\t0.9\t0\t\r\n\r\n\r\n";

std::vector<std::pair<int, double>> points(const CorrectnessCurve& curve) {
    std::vector<std::pair<int, double>> out;
    for (const auto& p : curve.points) out.emplace_back(p.loci, p.correctness);
    return out;
}

}  // namespace

TEST(SimulationResults, CurvesOfTheSequenceAndTheSubsets) {
    {
        TempDir dir;
        dir.write("Summary.xls", "(results for the last combination of loci only)\r\n" + NonSexedSummary);
        dir.write("Sequence results.xls", NonSexedSequence);
        const kivra::Result<SimulationResults> r = readSimulationResults(dir.path().string(), false);
        ASSERT_EQ(r.message(), "");
        EXPECT_EQ(r.value().strategy, SimulationStrategy::CumulativeSequence);
        ASSERT_EQ(r.value().curves.size(), 1u);
        EXPECT_EQ(points(r.value().curves[0]), (std::vector<std::pair<int, double>>{{1, 0.4}, {2, 0.9}}));
    }
    {
        TempDir dir;
        dir.write("Summary.xls", NonSexedMinimalSubsets);
        const kivra::Result<SimulationResults> r = readSimulationResults(dir.path().string(), false);
        ASSERT_EQ(r.message(), "");
        EXPECT_EQ(r.value().strategy, SimulationStrategy::MinimalSubsets);
        EXPECT_EQ(r.value().criterion, 0.9);
        ASSERT_EQ(r.value().curves.size(), 2u);
        EXPECT_EQ(r.value().curves[0].name, "best subset");
        EXPECT_EQ(points(r.value().curves[0]), (std::vector<std::pair<int, double>>{{1, 0.8}, {2, 0.95}}));
        EXPECT_EQ(r.value().curves[1].name, "mean subset");
        EXPECT_EQ(points(r.value().curves[1]), (std::vector<std::pair<int, double>>{{1, 0.7}, {2, 0.95}}));
        EXPECT_TRUE(r.value().classes.empty());
    }
    {
        const kivra::Result<SimulationResults> r =
            readSimulationResults(SexedRuns + "all_subsets_parental", true);
        ASSERT_EQ(r.message(), "");
        EXPECT_EQ(r.value().strategy, SimulationStrategy::AllSubsets);
        EXPECT_FALSE(r.value().criterion);
        EXPECT_EQ(points(r.value().curves[0]),
                  (std::vector<std::pair<int, double>>{{1, 0.291667}, {2, 0.416667}}));
        EXPECT_EQ(points(r.value().curves[1]),
                  (std::vector<std::pair<int, double>>{{1, (0.291667 + 0.291667) / 2}, {2, 0.416667}}));
    }
}

TEST(SimulationResults, CurvesAndClassesOfNonSexedRuns) {
    using Points = std::vector<std::pair<int, double>>;
    const kivra::Result<SimulationResults> sequence = readSimulationResults(NonSexedRuns + "sequence", false);
    ASSERT_EQ(sequence.message(), "");
    EXPECT_EQ(sequence.value().strategy, SimulationStrategy::CumulativeSequence);
    ASSERT_EQ(sequence.value().curves.size(), 1u);
    EXPECT_EQ(points(sequence.value().curves[0]), (Points{{1, 0.242424}, {2, 0.484848}, {3, 0.590909}}));
    EXPECT_EQ(sequence.value().classes.size(), 4u);

    const kivra::Result<SimulationResults> minimal =
        readSimulationResults(NonSexedRuns + "minimal_subsets", false);
    ASSERT_EQ(minimal.message(), "");
    EXPECT_EQ(minimal.value().strategy, SimulationStrategy::MinimalSubsets);
    EXPECT_EQ(minimal.value().criterion, 0.45);
    ASSERT_EQ(minimal.value().curves.size(), 2u);
    EXPECT_EQ(points(minimal.value().curves[0]), (Points{{1, 0.409091}, {2, 0.454545}}));
    // The mean of each size as "Subset summary.tsv" gives it, over the unrounded figures.
    const Points means{{1, (0.409091 + 0.348485 + 0.333333) / 3}, {2, (0.439394 + 0.439394 + 0.454545) / 3}};
    ASSERT_EQ(minimal.value().curves[1].points.size(), means.size());
    for (std::size_t k = 0; k < means.size(); ++k) {
        EXPECT_EQ(minimal.value().curves[1].points[k].loci, means[k].first);
        EXPECT_NEAR(minimal.value().curves[1].points[k].correctness, means[k].second, 1e-6);
    }

    const kivra::Result<SimulationResults> all = readSimulationResults(NonSexedRuns + "all_subsets", false);
    ASSERT_EQ(all.message(), "");
    EXPECT_EQ(all.value().strategy, SimulationStrategy::AllSubsets);
    EXPECT_EQ(points(all.value().curves[0]), (Points{{2, 0.484848}, {3, 0.560606}}));

    const kivra::Result<SimulationResults> chosen =
        readSimulationResults(NonSexedRuns + "choice_parental", false);
    ASSERT_EQ(chosen.message(), "");
    EXPECT_EQ(chosen.value().strategy, SimulationStrategy::ChosenLoci);
    ASSERT_EQ(chosen.value().classes.size(), 4u);
    const ClassCorrectness& g = chosen.value().classes.back();
    EXPECT_EQ(g.label, "GLOBAL");
    EXPECT_DOUBLE_EQ(g.mean, 0.575758);
    EXPECT_DOUBLE_EQ(g.sd, 0.0566918);
    EXPECT_DOUBLE_EQ(g.lowest, 0.5);
    EXPECT_DOUBLE_EQ(g.highest, 0.636364);
}

TEST(SimulationResults, ClassCorrectnessWithSpreadAndClassesWithoutOffspring) {
    struct Case {
        std::string name;
        std::string folder;  // a sexed run, or empty for the non-sexed summary above
        std::vector<std::string> labels;
        ClassCorrectness global;
        std::size_t notes;
    };
    const std::vector<Case> cases{
        {"non-sexed, no uncollected", "", {"C X C", "GLOBAL"}, {"GLOBAL", 0.7, 0.1, 0.6, 0.8, {}}, 2},
        {"sexed chosen loci",
         "chosen_loci_parental",
         {"MC X FC", "MC X FU", "MU X FC", "MU X FU", "GLOBAL"},
         {"GLOBAL", 0.378788, 0.0566918, 0.318182, 0.454545, {}},
         0},
        {"sexed, no uncollected males",
         "chosen_locus_preparental_no_uncollected_males",
         {"MC X FC", "MC X FU", "GLOBAL"},
         {"GLOBAL", 0.472222, 0.0277778, 0.444444, 0.5, {}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("Summary.xls", NonSexedSummary);
        const kivra::Result<SimulationResults> r = readSimulationResults(
            c.folder.empty() ? dir.path().string() : SexedRuns + c.folder, !c.folder.empty());
        ASSERT_EQ(r.message(), "");
        EXPECT_EQ(r.value().strategy, SimulationStrategy::ChosenLoci);
        EXPECT_TRUE(r.value().curves.empty());
        std::vector<std::string> labels;
        for (const auto& k : r.value().classes) labels.push_back(k.label);
        EXPECT_EQ(labels, c.labels);
        ASSERT_FALSE(r.value().classes.empty());
        const ClassCorrectness& g = r.value().classes.back();
        EXPECT_DOUBLE_EQ(g.mean, c.global.mean);
        EXPECT_DOUBLE_EQ(g.sd, c.global.sd);
        EXPECT_DOUBLE_EQ(g.lowest, c.global.lowest);
        EXPECT_DOUBLE_EQ(g.highest, c.global.highest);
        EXPECT_EQ(r.value().notes.size(), c.notes);
    }
}

// A run that wrote the tidy tables: the loci and standard errors of the best subsets, the ranking,
// the standard errors of each class and of each step of a sequence.
TEST(SimulationResults, TheTidyTablesAddStandardErrorsLociAndTheRanking) {
    const kivra::Result<SimulationResults> minimal =
        readSimulationResults(NonSexedRuns + "minimal_subsets", false);
    ASSERT_EQ(minimal.message(), "");
    const SimulationResults& m = minimal.value();
    ASSERT_EQ(m.sizes.size(), 2u);
    EXPECT_FALSE(m.sizes[0].answer);
    EXPECT_TRUE(m.sizes[1].answer);
    EXPECT_EQ(m.sizes[1].bestLoci, "Mb2+Mc3");
    ASSERT_EQ(m.curves.size(), 2u);
    const CorrectnessPoint& best = m.curves[0].points.back();
    EXPECT_EQ(best.loci, 2);
    EXPECT_EQ(best.names, "Mb2+Mc3");
    ASSERT_TRUE(best.se);
    EXPECT_GT(*best.se, 0.0);
    EXPECT_TRUE(m.curves[1].points.back().se);
    ASSERT_TRUE(m.ranking);
    EXPECT_EQ(m.ranking->columns.front(), "size");
    EXPECT_EQ(m.ranking->columns.back(), "rank");
    EXPECT_EQ(m.ranking->rows.size(), 6u);  // three subsets of one locus, three of two
    EXPECT_EQ(m.ranking->sizes, (std::vector<int>{1, 2}));
    std::size_t ofTwo = 0;
    for (const auto& row : m.ranking->rows) ofTwo += rankingRowShown(row, 2) ? 1 : 0;
    EXPECT_EQ(ofTwo, 3u);

    const kivra::Result<SimulationResults> sequence =
        readSimulationResults(SexedRuns + "cumulative_preparental", true);
    ASSERT_EQ(sequence.message(), "");
    const auto& steps = sequence.value().curves.at(0).points;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].names, "L2+L1");
    EXPECT_TRUE(steps[0].se && steps[1].se);
    for (const ClassCorrectness& c : sequence.value().classes) EXPECT_TRUE(c.se) << c.label;
}

TEST(SimulationResults, TheRankingShowsTheBestSubsetsOfEachSizeAndADamagedTableIsNamed) {
    TempDir dir;
    dir.write("Summary.xls", NonSexedMinimalSubsets);
    std::string ranking = "size\tloci\tcorrect\trank\n";
    for (std::size_t k = 0; k < RankingRowsPerSize + 5; ++k)
        ranking += "1\tL" + std::to_string(k) + "\t0.5\t1\n";
    ranking += "2\tL1+L2\t0.95\t1\n";
    dir.write("Subset ranking.tsv", ranking);
    const kivra::Result<SimulationResults> r = readSimulationResults(dir.path().string(), false);
    ASSERT_EQ(r.message(), "");
    ASSERT_TRUE(r.value().ranking);
    EXPECT_EQ(r.value().ranking->rows.size(), RankingRowsPerSize + 1);
    EXPECT_EQ(r.value().ranking->rowsInFile, RankingRowsPerSize + 6);
    ASSERT_EQ(r.value().notes.size(), 1u);
    EXPECT_NE(r.value().notes[0].find("holds all 2006"), std::string::npos) << r.value().notes[0];
    // Without "Subset summary.tsv" the curves come from the summary, without standard errors.
    EXPECT_FALSE(r.value().curves.at(0).points.at(0).se);

    dir.write("Subset summary.tsv", "size\tsubsets\n1\t3\n");
    EXPECT_EQ(readSimulationResults(dir.path().string(), false).message(),
              "Subset summary.tsv, line 1: no column \"best_loci\"");
    dir.write("Subset summary.tsv",
              "size\tsubsets\tbest_loci\tbest_correct\tbest_se\tmean_correct\tmean_se\tworst_correct\t"
              "reaching_criterion\tanswer\n1\t3\tL2\t0.8\n");
    EXPECT_EQ(readSimulationResults(dir.path().string(), false).message(),
              "Subset summary.tsv, line 2: 4 cells under 10 column titles");
    std::filesystem::remove(dir.path() / "Subset summary.tsv");
    dir.write("Subset ranking.tsv", "size\tloci\nx\tL1\n");
    EXPECT_EQ(readSimulationResults(dir.path().string(), false).message(),
              "Subset ranking.tsv, line 2: not a row of the ranking");
}

TEST(SimulationResults, MissingOrDamagedFilesGiveAMessage) {
    struct Case {
        std::string name;
        std::string summary, sequence;  // empty: the file is not there
        std::string error;              // empty: read, with a note
    };
    const std::string cumulative = "(results for the last combination of loci only)\r\n" + NonSexedSummary;
    const std::vector<Case> cases{
        {"no summary", "", "", "\"Summary.xls\" is missing."},
        {"no correctness table", "PARAMETERS\r\n", "", "Summary.xls holds no correctness per class."},
        {"short row", "Iteration # :\t\tC X C\tGLOBAL\r\n1\t\t0.5\r\n", "",
         "Summary.xls, line 2: not a row of 2"},
        {"no average", "Iteration # :\t\tC X C\tGLOBAL\r\n1\t\t0.5\t0.5\r\n", "", "holds no average and SD"},
        {"subset without its correctness", "*** 1 loci ***\r\nMean\t1\r\n", "", "Summary.xls, line 2"},
        {"criterion not a number", "Success criteria =\tx\r\n*** 1 loci ***\r\n", "", "Summary.xls, line 1"},
        {"sequence missing", cumulative, "", ""},
        {"sequence unfinished", cumulative, "Combinations of loci :\r\n#\r\n1      ==>\tL1\t\r\n",
         "Sequence results.xls holds no proportions per step"},
        {"sequence value not a number", cumulative,
         "Combin #\t2 coll\t1 coll 1 uncoll\t2 uncoll\t\tcollected\t\t\t\tany alloc\r\n1      ==>\t1\r\n",
         "Sequence results.xls, line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.summary.empty()) dir.write("Summary.xls", c.summary);
        if (!c.sequence.empty()) dir.write("Sequence results.xls", c.sequence);
        const kivra::Result<SimulationResults> r = readSimulationResults(dir.path().string(), false);
        if (c.error.empty()) {
            EXPECT_EQ(r.message(), "");
            EXPECT_TRUE(r.value().curves.empty());
            EXPECT_NE(r.value().notes.back().find("\"Sequence results.xls\" is missing"), std::string::npos);
        } else {
            EXPECT_NE(r.message().find(c.error), std::string::npos) << r.message();
            EXPECT_FALSE(r.ok()) << "a damaged file gives no results";
        }
    }
}

TEST(ResultsFolder, ModeOfTheNewestResults) {
    TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_FALSE(resultsModeOf(folder));
    EXPECT_FALSE(resultsModeOf(folder + "/none"));
    dir.write("Allocation results.xls", "NON-SEXED ALLOCATION RESULTS\r\n");
    EXPECT_EQ(resultsModeOf(folder), Mode::AllocationNonSexed);
    dir.write("Allocation results.xls", "SEXED ALLOCATION RESULTS (for the last combination of loci)\r\n");
    EXPECT_EQ(resultsModeOf(folder), Mode::AllocationSexed);
    const std::string global = dir.write("Iterations-global results.xls", "GLOBAL\r\n");
    std::filesystem::last_write_time(
        global,
        std::filesystem::last_write_time(folder + "/Allocation results.xls") + std::chrono::seconds(5));
    EXPECT_EQ(resultsModeOf(folder), Mode::SimulationSexed);
    const std::string nonSexed = dir.write("Iterations - global results.xls", "GLOBAL\r\n");
    std::filesystem::last_write_time(nonSexed,
                                     std::filesystem::last_write_time(global) + std::chrono::seconds(5));
    EXPECT_EQ(resultsModeOf(folder), Mode::SimulationNonSexed);
}
