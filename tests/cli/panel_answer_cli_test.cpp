// "How many loci do I need, and which?" end to end: a minimal-subsets run of 12 loci on a set whose
// answer is known, its tables, and the service file of the subset strategies.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/simulation_request.h"
#include "cli/cli_run.h"
#include "command_line/simulate_command.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::CliRun;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

// Eight collected parents at twelve loci, ten of which every parent shares. L04 tells apart the
// parents P1 to P4 (each has alleles of its own) but not P5 to P8, L09 the reverse: with no
// transmission error and no uncollected parent, L04 and L09 together allocate every pseudo-offspring
// to its true parents, and no single locus nor any other pair comes near.
const std::string Panel =
    "simulate --parents parents.txt --loci loci.txt --project panel --offspring-count 20 --iterations 3 "
    "--error-model 0,0,1,0,0 --seed 1 --strategy minimal-subsets --criterion 0.95";

std::vector<std::vector<std::string>> rowsOf(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        rows.push_back(std::move(cells));
    }
    return rows;
}

TEST(PanelAnswer, MinimalSubsetsOfTwelveLociPrintTheAnswerAndWriteBothTables) {
    TempDir dir;
    const CliRun run = runCli(dir, "panel", Panel);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "calculations completed!\n"
              "smallest number of loci reaching 0.95: 2 (correct decisions over all allocation decisions)\n"
              "best subset: L04+L09\n"
              "correct decisions: 1, standard error 0 over 3 iterations\n"
              "1 of the 66 subsets of 2 loci reach 0.95\n");

    const fs::path folder = dir.path() / "panel";
    const auto names = fileNames(folder);
    EXPECT_TRUE(names.count("Subset ranking.tsv") && names.count("Subset summary.tsv") &&
                names.count("Summary.tsv"));
    EXPECT_FALSE(names.count("Service file.xls")) << "a subsets run leaves the service file out by default";

    const std::string rankingText = readBytes((folder / "Subset ranking.tsv").string());
    EXPECT_EQ(rankingText.find('\r'), std::string::npos);
    const auto ranking = rowsOf(rankingText);
    ASSERT_EQ(ranking.size(), 1u + 12 + 66);  // the sizes 1 and 2, nothing of size 3
    EXPECT_EQ(ranking[0].size(), 11u);
    for (std::size_t r = 1; r < ranking.size(); ++r) {
        ASSERT_EQ(ranking[r].size(), 11u) << r;
        if (r == 1 || ranking[r][0] != ranking[r - 1][0]) {
            EXPECT_EQ(ranking[r][10], "1") << "the first row of each size is its best";
            continue;
        }
        EXPECT_LE(std::stod(ranking[r][2]), std::stod(ranking[r - 1][2])) << "best first, row " << r;
        EXPECT_GE(std::stoi(ranking[r][0]), std::stoi(ranking[r - 1][0]));
    }
    EXPECT_EQ(ranking[13][1], "L04+L09");
    EXPECT_EQ(ranking[13][2], "1");
    EXPECT_LT(std::stod(ranking[14][2]), 0.95);

    const auto sizes = rowsOf(readBytes((folder / "Subset summary.tsv").string()));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[1][0], "1");
    EXPECT_EQ(sizes[1][1], "12");
    EXPECT_EQ(sizes[1][8], "0");
    EXPECT_EQ(sizes[1][9], "no");
    EXPECT_EQ(sizes[2][0], "2");
    EXPECT_EQ(sizes[2][1], "66");
    EXPECT_EQ(sizes[2][2], "L04+L09");
    EXPECT_EQ(sizes[2][3], "1");
    EXPECT_EQ(sizes[2][4], "0");
    EXPECT_EQ(sizes[2][8], "1");
    EXPECT_EQ(sizes[2][9], "yes");

    // The summary's success line says the same, and the tidy summary describes the two best subsets.
    const std::string summary = readBytes((folder / "Summary.xls").string());
    EXPECT_NE(summary.find("has been reached with"), std::string::npos);
    const auto figures = rowsOf(readBytes((folder / "Summary.tsv").string()));
    int best = 0;
    for (const auto& row : figures)
        if (row[1] == "L04+L09" && row[2] == "correct" && row[3] == "all") {
            ++best;
            EXPECT_EQ(row[4], "1");
            EXPECT_EQ(row[7], "3");
        }
    EXPECT_EQ(best, 1);
}

TEST(PanelAnswer, SubsetStrategiesWriteTheServiceFileOnlyWhenAskedTo) {
    TempDir dir;
    const CliRun run = runCli(dir, "panel", Panel + " --service-file");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.path() / "panel" / "Service file.xls"));

    // A later run of another strategy in the same folder takes the subset tables of the earlier run away.
    const CliRun choice = runCli(dir, "panel",
                                 "simulate --parents parents.txt --loci loci.txt --project panel "
                                 "--offspring-count 20 --error-model 0,0,1,0,0 --seed 1 --use L04,L09");
    ASSERT_EQ(choice.exitCode, 0) << choice.err;
    EXPECT_EQ(choice.out, "calculations completed!\n");
    const auto names = fileNames(dir.path() / "panel");
    EXPECT_FALSE(names.count("Subset ranking.tsv") || names.count("Subset summary.tsv"));
    EXPECT_TRUE(names.count("Summary.tsv") && names.count("Service file.xls"));
}

TEST(PanelAnswer, WhenNoSubsetReachesTheCriterionTheBestThereIsIsSaid) {
    TempDir dir;
    const CliRun run =
        runCli(dir, "simulation",
               "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt "
               "--loci loci.txt --project run --offspring-count 12 --iterations 3 "
               "--error-model 0.002,0.008,0.98,0.008,0.002 --seed 11 --strategy minimal-subsets "
               "--criterion 0.99");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = rowsOf(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[1][0].rfind("no subset reaches 0.99; the best of ", 0), 0u) << run.out;
    EXPECT_EQ(lines[2][0].rfind("best subset: ", 0), 0u) << run.out;
    EXPECT_EQ(lines[4][0], "0 of the 7 subsets tried reach 0.99");
    const auto sizes = rowsOf(readBytes((dir.path() / "run" / "Subset summary.tsv").string()));
    ASSERT_EQ(sizes.size(), 4u);  // every size ran
    for (std::size_t r = 1; r < sizes.size(); ++r) EXPECT_EQ(sizes[r][9], "no");
}

TEST(PanelAnswer, AnAnswerAtTheStartSizeSaysFewerLociWereNotTried) {
    TempDir dir;
    const CliRun run =
        runCli(dir, "panel",
               "simulate --parents parents.txt --loci loci.txt --project panel "
               "--offspring-count 20 --iterations 2 --error-model 0,0,1,0,0 --seed 1 "
               "--strategy minimal-subsets --criterion 0.95 --start-size 11 --no-service-file");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The subsets of 11 loci without L04 or L09 fall short; those with both give 1.
    EXPECT_NE(
        run.out.find("smallest number of loci reaching 0.95: 11 or fewer (the run started at 11 loci)\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("10 of the 12 subsets of 11 loci reach 0.95\n"), std::string::npos) << run.out;
}

// The size estimate comes before the run, on stderr, when a kept service file would pass 1 GB.
TEST(PanelAnswer, AKeptServiceFileOfMoreThanAGigabyteIsAnnouncedBeforeTheRun) {
    TempDir dir;
    for (const char* file : {"parents.txt", "loci.txt"})
        fs::copy_file(fs::path(KIVRA_CLI_DATA) / "panel" / file, dir.path() / file);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    for (const bool kept : {false, true}) {
        CLI::App app;
        kivra::SimulateOptions options;
        kivra::command_line::addSimulateCommand(app, options);
        app.parse(
            std::string("simulate --parents parents.txt --loci loci.txt --project panel --offspring-count "
                        "500 --iterations 100 --error-model 0,0,1,0,0 --strategy all-subsets") +
                (kept ? " --service-file" : ""),
            false);
        std::ostringstream err;
        const kivra::Result<kivra::SimulationRequest> request =
            kivra::prepareSimulation(options, kivra::ProjectFolder::Create, err);
        ASSERT_TRUE(request.ok()) << request.message();
        EXPECT_EQ(request->nonSexed.writeServiceFile, kept);
        EXPECT_EQ(err.str(), kept ? "\"Service file.xls\" will take about 233.2 GB (one trace per "
                                    "pseudo-offspring, iteration and loci set)\n"
                                  : "");
    }
    fs::current_path(previous);
}

}  // namespace
