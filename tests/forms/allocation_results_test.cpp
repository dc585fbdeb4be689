// The results window's reading of allocation result files: rows, filters and class shares from the
// files of real runs, and a clear message for a folder whose files are missing or damaged.
#include "results/allocation_results.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace kivra::results;
using kivra::test::TempDir;

namespace {

const std::string Expected = std::string(KIVRA_CLI_DATA) + "/";

void copyRun(const TempDir& dir, const std::string& run) {
    for (const auto& entry : fs::directory_iterator(Expected + run))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
}

std::string folder(const TempDir& dir) {
    return dir.path().string();
}

}  // namespace

TEST(AllocationResults, RowsFiltersAndSharesOfRealRuns) {
    struct Case {
        std::string run;
        bool sexed;
        std::size_t rows, uncollected, ties, withErrors;
        std::vector<ClassShare> classes;
    };
    const std::vector<Case> cases{
        {"nonsexed/expected/nonsexed_single",
         false,
         8,
         1,
         4,
         1,
         {{"2 C", 0.875}, {"C + UC", 0}, {"2 UC", 0.125}}},
        {"sexed/expected/sexed_single",
         true,
         6,
         1,
         2,
         0,
         {{"CM + CF", 0.833333}, {"CM + UCF", 0}, {"UCM + CF", 0}, {"UCM + UCF", 0.166667}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const kivra::Result<AllocationResults> reading = readAllocationResults(Expected + c.run);
        ASSERT_EQ(reading.message(), "");
        const AllocationResults& r = reading.value();
        EXPECT_EQ(r.sexed, c.sexed);
        EXPECT_TRUE(r.hasTies);
        EXPECT_FALSE(r.hasDelta);
        EXPECT_EQ(r.rows.size(), c.rows);
        EXPECT_EQ(countMatching(r, RowFilter::All), c.rows);
        EXPECT_EQ(countMatching(r, RowFilter::Uncollected), c.uncollected);
        EXPECT_EQ(countMatching(r, RowFilter::Ties), c.ties);
        EXPECT_EQ(countMatching(r, RowFilter::WithErrors), c.withErrors);
        ASSERT_EQ(r.classes.size(), c.classes.size());
        for (std::size_t i = 0; i < c.classes.size(); ++i) {
            EXPECT_EQ(r.classes[i].label, c.classes[i].label);
            EXPECT_DOUBLE_EQ(r.classes[i].share, c.classes[i].share);
        }
        EXPECT_EQ(allocationColumns(r).size(), 8u);
    }
}

TEST(AllocationResults, CellsOfAnUncollectedATiedAndAnErrorRow) {
    const AllocationResults r = readAllocationResults(Expected + "nonsexed/expected/nonsexed_single").value();
    ASSERT_EQ(r.rows.size(), 8u);
    const auto cells = [&](std::size_t row) {
        std::vector<std::string> out;
        for (std::size_t c = 0; c < allocationColumns(r).size(); ++c)
            out.push_back(allocationCell(r.rows[row], c));
        return out;
    };
    EXPECT_EQ(cells(0),
              (std::vector<std::string>{"O1", "PE", "PF", "collected", "collected", "0", "0", "2"}));
    EXPECT_EQ(cells(2),
              (std::vector<std::string>{"O3", "UC", "UC", "uncollected", "uncollected", "--", "--", ">5"}));
    EXPECT_EQ(cells(7),
              (std::vector<std::string>{"O8", "PA", "PB", "collected", "collected", "0", "1", "1"}));
}

TEST(AllocationResults, PedigreeTableGivesErrorLociAndDelta) {
    TempDir dir;
    copyRun(dir, "nonsexed/expected/nonsexed_single");
    std::string table =
        "offspring\tparent1\tparent2\tparent1_decision\tparent2_decision\tparent1_error_loci\tparent2_error_"
        "loci\t"
        "pass\tequally_likely_pairs\tlog_likelihood\tdelta\n";
    for (int i = 1; i <= 8; ++i) {
        const std::string id = "O" + std::to_string(i);
        table += id + "\tP\tQ\tcollected\tcollected\t\t" + (i == 8 ? "L2" : "") + "\texact\t1\t-3.5\t" +
                 (i == 4 ? "1.25" : "0") + "\n";
    }
    dir.write("Pedigree table.tsv", table);
    const AllocationResults r = readAllocationResults(folder(dir)).value();
    ASSERT_TRUE(r.hasDelta);
    EXPECT_EQ(allocationColumns(r).back(), "Delta");
    EXPECT_EQ(r.rows[7].errors2, "L2");
    EXPECT_EQ(r.rows[2].errors1, "--");  // an uncollected parent keeps its mark
    EXPECT_EQ(r.rows[3].delta, "1.25");
    EXPECT_EQ(r.rows[0].tiedPairs, "2");  // the results text still counts the ties
    EXPECT_EQ(countMatching(r, RowFilter::WithErrors), 1u);

    // The table left by an earlier run is not taken for this run's.
    fs::last_write_time(dir.path() / "Pedigree table.tsv",
                        fs::last_write_time(dir.path() / "Allocation results.xls") - std::chrono::hours(1));
    const AllocationResults earlier = readAllocationResults(folder(dir)).value();
    EXPECT_FALSE(earlier.hasDelta);
    EXPECT_EQ(earlier.rows[7].errors2, "1");
    ASSERT_EQ(earlier.notes.size(), 1u);
    EXPECT_NE(earlier.notes[0].find("earlier run"), std::string::npos);
}

// The record of the last run says whether the table is its own, whatever the times of the files: a
// run that wrote no table a second after one that did leaves the earlier table out of the window.
TEST(AllocationResults, ThePedigreeTableIsTheLastRunsWhenItsRecordListsIt) {
    TempDir dir;
    copyRun(dir, "nonsexed/expected/nonsexed_single");
    std::string table =
        "offspring\tparent1\tparent2\tparent1_decision\tparent2_decision\tparent1_error_loci\tparent2_error_"
        "loci\tpass\tequally_likely_pairs\tlog_likelihood\tdelta\n";
    for (int i = 1; i <= 8; ++i)
        table += "O" + std::to_string(i) + "\tP\tQ\tcollected\tcollected\t\t\texact\t1\t-3\t2\n";
    dir.write("Pedigree table.tsv", table);
    const std::string header = "field\tvalue\tbytes\nprogram\tKIVRA 1.0\t\n";
    struct Case {
        std::string record;
        std::chrono::hours tableAge;
        bool used;
    };
    const Case cases[] = {
        {header + "file\tAllocation results.xls\t100\nfile\tPedigree table.tsv\t100\n", std::chrono::hours(1),
         true},
        {header + "file\tAllocation results.xls\t100\n", std::chrono::hours(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        dir.write("Run.tsv", c.record);
        fs::last_write_time(dir.path() / "Pedigree table.tsv",
                            fs::last_write_time(dir.path() / "Allocation results.xls") - c.tableAge);
        const AllocationResults r = readAllocationResults(folder(dir)).value();
        EXPECT_EQ(r.hasDelta, c.used);
        if (!c.used) {
            ASSERT_EQ(r.notes.size(), 1u);
            EXPECT_EQ(r.notes[0],
                      "\"Pedigree table.tsv\" is not used: the last run did not write it, it is from an "
                      "earlier run.");
        }
    }
}

TEST(AllocationResults, ConfidenceLevelsColourAndFilterTheRows) {
    TempDir dir;
    copyRun(dir, "nonsexed/expected/nonsexed_single");  // O3 has both parents uncollected
    std::string table =
        "offspring\tparent1\tparent2\tparent1_decision\tparent2_decision\tparent1_error_loci\tparent2_error_"
        "loci\tpass\tequally_likely_pairs\tlog_likelihood\tdelta\tlod_parent1\tlod_parent2\tparent1_"
        "confidence\t"
        "parent2_confidence\n";
    const char* levels[8][2] = {{"95%", "95%"}, {"95%", "80%"}, {"", ""},       {"80%", ""},
                                {"", ""},       {"95%", "95%"}, {"80%", "80%"}, {"95%", ""}};
    for (int i = 0; i < 8; ++i)
        table += "O" + std::to_string(i + 1) + "\tP\tQ\tcollected\tcollected\t\t\texact\t1\t-3.5\t0\t1\t1\t" +
                 levels[i][0] + "\t" + levels[i][1] + "\n";
    dir.write("Pedigree table.tsv", table);
    const AllocationResults r = readAllocationResults(folder(dir)).value();
    ASSERT_TRUE(r.hasConfidence);
    const auto columns = allocationColumns(r);
    EXPECT_EQ(columns[9], "Confidence 1");
    EXPECT_EQ(columns[10], "Confidence 2");
    EXPECT_EQ(allocationCell(r.rows[1], 10), "80%");
    const RowConfidence expected[8] = {RowConfidence::Confident95, RowConfidence::Confident80,
                                       RowConfidence::NoParent,    RowConfidence::Unconfident,
                                       RowConfidence::Unconfident, RowConfidence::Confident95,
                                       RowConfidence::Confident80, RowConfidence::Unconfident};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rowConfidence(r.rows[i]), expected[i]) << i;
    EXPECT_EQ(countMatching(r, RowFilter::Confidence95), 2u);
    EXPECT_EQ(countMatching(r, RowFilter::Confidence80), 2u);
    EXPECT_EQ(countMatching(r, RowFilter::NoConfidence), 3u);
    EXPECT_EQ(rowFilters(r).size(), rowFilters().size() + 3);
    EXPECT_EQ(rowFilters(r).back().second, "a parent without confidence");

    // Without levels in the table, no confidence filter is offered.
    TempDir plain;
    copyRun(plain, "nonsexed/expected/nonsexed_single");
    EXPECT_EQ(rowFilters(readAllocationResults(folder(plain)).value()).size(), rowFilters().size());
}

TEST(AllocationResults, MissingOrDamagedFilesGiveAMessageNamingTheFile) {
    struct Case {
        std::string name;
        std::string spreadsheet;  // empty: the file is not there
        std::string error;
    };
    const std::string head =
        "NON-SEXED ALLOCATION RESULTS\r\n\r\nOFFSPRING\tPARENT 1\tPARENT 2\tINDICES\t# Errors\r\n\r\n";
    const std::string shares = "\r\n2 C\t1\r\nC + UC\t0\r\n2 UC\t0\r\n";
    const std::vector<Case> cases{
        {"missing", "", "\"Allocation results.xls\" is missing."},
        {"heading only", "NON-SEXED ALLOCATION RESULTS\r\n\r\n", "holds no table of offspring"},
        {"short row", head + "O1\tPA\t[1,2]\r\n" + shares, "Allocation results.xls, line 5: not a row"},
        {"bad indices", head + "O1\tPA\tPB\t1,2\t[0,0]\r\n" + shares, "Allocation results.xls, line 5"},
        {"no shares", head + "O1\tPA\tPB\t[1,2]\t[0,0]\r\n", "no share of the class \"2 C\""},
        {"share not a number", head + "O1\tPA\tPB\t[1,2]\t[0,0]\r\n\r\n2 C\tx\r\n",
         "line 7: the share of \"2 C\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.spreadsheet.empty()) dir.write("Allocation results.xls", c.spreadsheet);
        const kivra::Result<AllocationResults> reading = readAllocationResults(folder(dir));
        EXPECT_FALSE(reading.ok());
        EXPECT_NE(reading.message().find(c.error), std::string::npos) << reading.message();
    }
}

TEST(AllocationResults, ResultsTextNotKeptOrOfAnotherRunLeavesTiesOut) {
    for (const std::string other :
         {"", "Offspring \r\nX1          \t100100 \r\nParents\r\nnone\r\n****\r\n"}) {
        TempDir dir;
        copyRun(dir, "nonsexed/expected/nonsexed_single");
        fs::remove(dir.path() / "Max like pairs.txt");
        if (!other.empty()) dir.write("Max like pairs.txt", other);
        const AllocationResults r = readAllocationResults(folder(dir)).value();
        EXPECT_FALSE(r.hasTies);
        EXPECT_EQ(r.rows.size(), 8u);
        EXPECT_EQ(countMatching(r, RowFilter::Ties), 0u);
        ASSERT_EQ(r.notes.size(), 1u);
        EXPECT_NE(r.notes[0].find("Max like pairs.txt"), std::string::npos);
    }
}

TEST(AllocationResults, NumbersSortByValueBeforeTexts) {
    EXPECT_TRUE(cellLess("2", "10"));
    EXPECT_TRUE(cellLess("0.5", "1e3"));
    EXPECT_TRUE(cellLess("10", "--"));
    EXPECT_FALSE(cellLess(">5", "3"));
    EXPECT_TRUE(cellLess("O10", "O2"));  // identifiers in byte order
}
