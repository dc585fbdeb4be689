#include "app/run_locus_statistics.h"

#include <gtest/gtest.h>

#include "app/allocation_setup.h"
#include "locus_statistics/statistics_tables.h"
#include "support/test_files.h"

namespace kivra {
namespace {

TEST(RunLocusStatistics, TheGenotypesOfEachKindOfRun) {
    RunSettings nonSexed;
    nonSexed.lociFile = "loci.txt";
    nonSexed.parentsFile = "parents.txt";
    nonSexed.offspringFile = "offspring.txt";
    GenotypeSetFiles f = locusStatisticsFiles(nonSexed);
    EXPECT_EQ(f.lociFile, "loci.txt");
    EXPECT_EQ(f.parentsFile, "parents.txt");
    EXPECT_EQ(f.offspringFile, "offspring.txt");

    RunSettings sexed = nonSexed;
    sexed.sexed = true;
    sexed.maleParentsFile = "males.txt";
    sexed.femaleParentsFile = "females.txt";
    f = locusStatisticsFiles(sexed);
    EXPECT_EQ(f.parentsFile, "");
    EXPECT_EQ(f.malesFile, "males.txt");
    EXPECT_EQ(f.femalesFile, "females.txt");

    NonSexedSimulationSettings simulation;
    simulation.lociFile = "loci.txt";
    simulation.parentsFile = "parents.txt";
    simulation.pseudoCollectedSampleFile = "sample.txt";
    simulation.uncollectedSampleFile = "uncollected.txt";
    simulation.parental = true;
    f = locusStatisticsFiles(simulation);
    EXPECT_EQ(f.parentsFile, "parents.txt");
    EXPECT_EQ(f.sampleFile, "");
    EXPECT_EQ(f.offspringFile, "");
    simulation.parental = false;
    f = locusStatisticsFiles(simulation);
    EXPECT_EQ(f.parentsFile, "");
    EXPECT_EQ(f.sampleFile, "sample.txt");

    SexedSimulationSettings sexedSimulation;
    sexedSimulation.lociFile = "loci.txt";
    sexedSimulation.maleSampleFile = "sample.txt";
    sexedSimulation.femaleSampleFile = "sample.txt";
    f = locusStatisticsFiles(sexedSimulation);
    EXPECT_EQ(f.sampleFile, "sample.txt");
    EXPECT_EQ(f.secondSampleFile, "");  // one sample for both sexes: its individuals once
    sexedSimulation.femaleSampleFile = "female sample.txt";
    EXPECT_EQ(locusStatisticsFiles(sexedSimulation).secondSampleFile, "female sample.txt");
    sexedSimulation.procedure = SexedProcedure::Parental;
    sexedSimulation.maleParentsFile = "males.txt";
    sexedSimulation.femaleParentsFile = "females.txt";
    f = locusStatisticsFiles(sexedSimulation);
    EXPECT_EQ(f.malesFile, "males.txt");
    EXPECT_EQ(f.sampleFile, "");
}

TEST(RunLocusStatistics, TwoSamplesAreOneSet) {
    test::TempDir dir;
    GenotypeSetFiles f;
    f.lociFile = dir.write("loci.txt", "L1\n");
    f.sampleFile = dir.write("males.txt", "M1 100102\nM2 000000\n");
    f.secondSampleFile = dir.write("females.txt", "F1 102104\n");
    std::string bytes;
    ASSERT_TRUE(locusStatisticsTableOf(f, 1, bytes).ok());
    EXPECT_NE(bytes.find("\nsample\tL1\t3\t2\t1\t"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("offspring"), std::string::npos);
}

// More loci than threads, so each thread takes several tests, whichever kind of threads runs them.
TEST(RunLocusStatistics, TheSameTableOnThreadsThatEndWhenDone) {
    test::TempDir dir;
    GenotypeSetFiles f;
    f.lociFile = dir.write("loci.txt", "L1 L2 L3 L4 L5 L6 L7\n");
    std::string parents;
    for (int k = 0; k < 12; ++k) {
        parents += "P" + std::to_string(k);
        for (int l = 0; l < 7; ++l)
            parents +=
                " " + std::to_string(100 + 2 * ((k + l) % 4)) + std::to_string(100 + 2 * ((k * l) % 5));
        parents += "\n";
    }
    f.parentsFile = dir.write("parents.txt", parents);
    std::string looped, ended, single;
    ASSERT_TRUE(locusStatisticsTableOf(f, 1, single).ok());
    ASSERT_TRUE(locusStatisticsTableOf(f, 3, looped).ok());
    ASSERT_TRUE(locusStatisticsTableOf(f, 3, ended, true).ok());
    EXPECT_EQ(looped, single);
    EXPECT_EQ(ended, single);
    EXPECT_NE(single.find("\nparents\tL7\t"), std::string::npos) << single;
}

TEST(RunLocusStatistics, RefusedInputGivesNoTable) {
    test::TempDir dir;
    GenotypeSetFiles f;
    f.lociFile = dir.write("loci.txt", "L1\n");
    f.parentsFile = dir.write("parents.txt", "P1 10010\n");
    std::string bytes = "unchanged";
    EXPECT_FALSE(locusStatisticsTableOf(f, 1, bytes).ok());
    EXPECT_EQ(bytes, "unchanged");
}

// The table of an allocation made from the records its checks read is the one its files give.
TEST(RunLocusStatistics, CheckedRecordsGiveTheTableOfTheFiles) {
    struct Case {
        const char* what;
        bool sexed;
        std::vector<std::pair<const char*, const char*>> files;  // name, text
    };
    const Case cases[] = {
        {"groups of parents",
         false,
         {{"parents.txt", "*g1\nP1 100102 200202\nP2 102104 200204\n*g2\nP3 104104 202204\n"},
          {"offspring.txt", "O1 100104 200202\nO2 000000 202204\nO3 102102 204204\n"}}},
        {"males and females",
         true,
         {{"males.txt", "M1 100102 200202\nM2 102104 202202\nM3 100100 200200\n"},
          {"females.txt", "F1 104104 202204\nF2 100100 204204\n"},
          {"offspring.txt", "O1 100104 200202\nO2 102104 202204\n"}}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        RunSettings s;
        s.sexed = c.sexed;
        s.lociFile = dir.write("loci.txt", "L1 L2\n");
        for (const auto& [name, text] : c.files) {
            const std::string path = dir.write(name, text);
            const std::string n = name;
            if (n == "parents.txt") s.parentsFile = path;
            if (n == "males.txt") s.maleParentsFile = path;
            if (n == "females.txt") s.femaleParentsFile = path;
            if (n == "offspring.txt") s.offspringFile = path;
        }
        TokenCache files;
        std::shared_ptr<const ParentageData> records;
        const Status checkedStatus = checkAllocationSetup(s, files, &records);
        ASSERT_TRUE(checkedStatus.ok()) << c.what << ": " << checkedStatus.message();
        ASSERT_TRUE(records) << c.what;
        const CheckedRecords checked{records, files};
        std::string fromFiles, fromRecords;
        ASSERT_TRUE(locusStatisticsTableOf(locusStatisticsFiles(s), 1, fromFiles).ok()) << c.what;
        ASSERT_TRUE(locusStatisticsTableOf(locusStatisticsFiles(s), &checked, 2, fromRecords).ok()) << c.what;
        EXPECT_EQ(fromRecords, fromFiles) << c.what;
        EXPECT_NE(fromFiles.find("\noffspring\tL1\t"), std::string::npos) << c.what << fromFiles;
    }
}

TEST(RunLocusStatistics, ThreadsForEqualTasksKeepTheRounds) {
    struct Case {
        int threads, count, expected;
    };
    const Case cases[] = {{15, 24, 12}, {15, 15, 15}, {15, 16, 8}, {15, 7, 7},   {1, 24, 1},
                          {4, 24, 4},   {15, 0, 1},   {0, 5, 1},   {15, 45, 15}, {15, 31, 11}};
    for (const Case& c : cases)
        EXPECT_EQ(threadsForEqualTasks(c.threads, c.count), c.expected) << c.threads << " " << c.count;
}

}  // namespace
}  // namespace kivra
