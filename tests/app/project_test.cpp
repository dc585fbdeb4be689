#include "app/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_files.h"

namespace kivra {
namespace {

TEST(ProjectName, OnlyTheEmptyNameIsRefused) {
    EXPECT_EQ(checkProjectName("").message(), "Please enter name of project!");
    EXPECT_TRUE(checkProjectName("   ").ok());
    EXPECT_TRUE(checkProjectName("trout 2026").ok());
}

TEST(ProjectPath, IsTheNameFollowedByTheSuffixUnchanged) {
    EXPECT_EQ(makeProjectPath("  ", "/Max like pairs.txt"), "  /Max like pairs.txt");
    EXPECT_EQ(makeProjectPath("a/b ", "/x"), "a/b /x");
}

TEST(ProjectPath, AllocationPresets) {
    const AllocationOutputPaths p = allocationOutputPaths("Trout");
    EXPECT_EQ(p.resultsText, "Trout/Max like pairs.txt");
    EXPECT_EQ(p.spreadsheet, "Trout/Allocation results.xls");
    EXPECT_EQ(p.matrices, "Trout/Transmision matrices.xls");
    EXPECT_EQ(p.service, "Trout/Service file.xls");
    EXPECT_EQ(p.sequenceResults, "Trout/Sequence results.xls");
    EXPECT_EQ(p.steppingError, "Trout/Stepping error file.xls");
}

TEST(ProjectPath, SimulationPresets) {
    const NonSexedSimulationPaths n = nonSexedSimulationPaths("P");
    const std::pair<std::string, const char*> nonSexed[] = {
        {n.pseudoCollectedParents, "P/pseudo-collected parents.txt"},
        {n.pseudoOffspring, "P/pseudo-offspring.txt"},
        {n.matrices, "P/Iterations - transmission matrices.xls"},
        {n.uncollectedParents, "P/uncollected parents.txt"},
        {n.globalResults, "P/Iterations - global results.xls"},
        {n.partialTwoCollected, "P/Iterations - results_2collpar.xls"},
        {n.partialOneCollected, "P/Iterations - results_1collpar.xls"},
        {n.partialNoCollected, "P/Iterations - results_0collpar.xls"},
        {n.detailedSummary, "P/Detailled summary.xls"},
        {n.service, "P/Service file.xls"},
        {n.summary, "P/Summary.xls"},
        {n.steppingError, "P/Stepping error file.xls"},
        {n.sequenceResults, "P/Sequence results.xls"},
        {n.summaryTable, "P/Summary.tsv"},
        {n.subsetRanking, "P/Subset ranking.tsv"},
        {n.subsetSummary, "P/Subset summary.tsv"},
    };
    for (const auto& [path, expected] : nonSexed) EXPECT_EQ(path, expected);

    const SexedSimulationPaths s = sexedSimulationPaths("P");
    const std::pair<std::string, const char*> sexed[] = {
        {s.pseudoCollectedMales, "P/pseudo-collected males.txt"},
        {s.pseudoCollectedFemales, "P/pseudo-collected females.txt"},
        {s.pseudoOffspring, "P/pseudo-offspring.txt"},
        {s.transmissionMatrices, "P/Iterations-transmission matrices.xls"},
        {s.uncollectedMales, "P/uncollected males.txt"},
        {s.uncollectedFemales, "P/uncollected females.txt"},
        {s.globalResults, "P/Iterations-global results.xls"},
        {s.partial[0], "P/Iterations-results_coll_m_coll_f.xls"},
        {s.partial[1], "P/Iterations-results_coll_m_unc_f.xls"},
        {s.partial[2], "P/Iterations-results_unc_m_coll_f.xls"},
        {s.partial[3], "P/Iterations-results_unc_m_unc_f.xls"},
        {s.detailed, "P/Detailed Iterations Results.xls"},
        {s.service, "P/Service file.xls"},
        {s.summary, "P/Summary.xls"},
        {s.sequenceResults, "P/Sequence results.xls"},
        {s.steppingError, "P/Stepping error file.xls"},
        {s.summaryTable, "P/Summary.tsv"},
        {s.subsetRanking, "P/Subset ranking.tsv"},
        {s.subsetSummary, "P/Subset summary.tsv"},
    };
    for (const auto& [path, expected] : sexed) EXPECT_EQ(path, expected);
}

TEST(ProjectFolder, IsCreatedOnceAndReusedWithItsFiles) {
    test::TempDir dir;
    const std::string project = (dir.path() / "run one").string();
    EXPECT_TRUE(createProjectFolder(project));
    const std::string earlier = dir.write("run one/Max like pairs.txt", "earlier");
    EXPECT_TRUE(createProjectFolder(project));
    EXPECT_EQ(test::readBytes(earlier), "earlier");
}

TEST(ProjectFolder, ThatCannotBeMadeSaysWhy) {
    test::TempDir dir;
    const std::string deeper = (dir.path() / "missing" / "deeper").string();
    const std::string file = dir.write("taken", "");
    const std::pair<std::string, std::string> cases[] = {
        {deeper, "Cannot create the project folder: " + deeper + " (No such file or directory)"},
        {file, "Cannot create the project folder: " + file + " (File exists)"},
    };
    for (const auto& [project, message] : cases) {
        const Status made = createProjectFolder(project);
        EXPECT_FALSE(made) << project;
        EXPECT_EQ(made.message(), message);
    }
}

}  // namespace
}  // namespace kivra
