// kivra-cli allocate --table: the pedigree table agrees with the spreadsheet and the results text of
// the same run, and goes the way of the other results when the run fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::readBytes;
using kivra::test::TempDir;

namespace {

int runIn(const TempDir& dir, const std::string& fixture, const std::string& args) {
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_CLI_DATA) / fixture))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path() / entry.path().filename(),
                          fs::copy_options::skip_existing);
    const std::string command = "cd '" + dir.path().string() +
                                "' && KIVRA_THREADS=2 '" KIVRA_CLI_PATH "' allocate " + args +
                                " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::string line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Spreadsheet rows by offspring: the cells between the column header and the proportions.
std::map<std::string, std::vector<std::string>> spreadsheetRows(const std::string& text) {
    std::map<std::string, std::vector<std::string>> rows;
    const std::vector<std::string> all = lines(text);
    std::size_t k = 0;
    while (k < all.size() && all[k].rfind("OFFSPRING\t", 0) != 0) ++k;
    for (k += 2; k < all.size() && !all[k].empty(); ++k) {
        const auto cells = split(all[k], '\t');
        rows[cells[0]] = cells;
    }
    return rows;
}

// Equally likely pairs by offspring as the results text lists them: the "Parents" of its block,
// ">5" for "more than 5 potential pairs", 0 for "none".
std::map<std::string, std::string> listedPairs(const std::string& text) {
    std::map<std::string, std::string> pairs;
    const std::vector<std::string> all = lines(text);
    for (std::size_t k = 0; k + 1 < all.size(); ++k) {
        if (all[k] != "Offspring ") continue;
        const std::string id = split(all[k + 1], ' ')[0];
        int count = 0;
        std::size_t j = k + 2;
        for (; j < all.size() && all[j].rfind("****", 0) != 0; ++j) {
            if (all[j] == "Parents") ++count;
            if (all[j] == "none") count = 0;
            if (all[j] == "more than 5 potential pairs") count = -1;
        }
        pairs[id] = count < 0 ? ">5" : std::to_string(count);
    }
    return pairs;
}

int listLength(const std::string& list) {
    return list.empty() ? 0 : static_cast<int>(split(list, ',').size());
}

TEST(PedigreeTable, AgreesWithTheSpreadsheetAndTheResultsText) {
    const struct {
        const char* fixture;
        const char* files;
    } runs[] = {
        {"nonsexed", "--parents parents.txt"},
        {"nonsexed", "--parents parents.txt --use L1,L3 --tolerance 0"},
        {"nonsexed", "--parents parents.txt --sequence L3,L1,L2 --tolerance 1"},
        {"sexed", "--males males.txt --females females.txt"},
        {"sexed", "--males males.txt --females females.txt --tolerance 0"},
    };
    for (const auto& r : runs) {
        TempDir dir;
        ASSERT_EQ(runIn(dir, r.fixture,
                        std::string(r.files) +
                            " --offspring offspring.txt --loci loci.txt --project run --table t.tsv"),
                  0)
            << readBytes(dir.file("stderr.txt"));
        const auto sheet = spreadsheetRows(readBytes(dir.file("run/Allocation results.xls")));
        const auto pairs = listedPairs(readBytes(dir.file("run/Max like pairs.txt")));
        const std::vector<std::string> table = lines(readBytes(dir.file("t.tsv")));
        ASSERT_EQ(table.size(), sheet.size() + 2) << r.files;  // header, rows, and the final line end
        EXPECT_EQ(table.back(), "");
        for (std::size_t k = 1; k + 1 < table.size(); ++k) {
            const auto cells = split(table[k], '\t');
            ASSERT_EQ(cells.size(), 13u) << table[k];
            const auto& row = sheet.at(cells[0]);
            const auto errors = split(row[4].substr(1, row[4].size() - 2), ',');
            for (int parent = 0; parent < 2; ++parent) {
                const bool collected = row[1 + parent] != "UC";
                EXPECT_EQ(cells[1 + parent], collected ? row[1 + parent] : "") << table[k];
                EXPECT_EQ(cells[3 + parent], collected ? "collected" : "uncollected") << table[k];
                EXPECT_EQ(collected ? std::to_string(listLength(cells[5 + parent])) : "--", errors[parent])
                    << table[k];
            }
            EXPECT_EQ(cells[8], pairs.at(cells[0])) << table[k];
            for (int parent = 0; parent < 2; ++parent)
                EXPECT_EQ(cells[11 + parent].empty(), cells[3 + parent] == "uncollected") << table[k];
        }
    }
}

TEST(PedigreeTable, ValuesOfTheNonSexedFixture) {
    TempDir dir;
    ASSERT_EQ(
        runIn(dir, "nonsexed",
              "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table t.tsv "
              "--no-text --no-spreadsheet"),
        0);
    EXPECT_EQ(
        readBytes(dir.file("t.tsv")),
        "offspring\tparent1\tparent2\tparent1_decision\tparent2_decision\tparent1_error_loci\t"
        "parent2_error_loci\tpass\tequally_likely_pairs\tlog_likelihood\tdelta\tlod_parent1\tlod_parent2\n"
        "O1\tPE\tPF\tcollected\tcollected\t\t\texact\t2\t2.07944\t0\t1.18003\t2.854\n"
        "O2\tPA\tPB\tcollected\tcollected\t\t\texact\t>5\t0\t0\t0\t0\n"
        "O3\t\t\tuncollected\tuncollected\t\t\twith errors\t>5\t-26.8904\t0\t\t\n"
        // PC x PD against an unsampled parent, locus by locus (frequencies of the nine parents):
        // PC log(1 / (2 x 8/18)) + log(2 / (2 x 7/18)) + log(1 / (2 x 6/18)) = 1.46771,
        // PD log(1 / (2 x 3/18)) + log(2 / (2 x 2 x 4/18)) + log(1 / (2 x 8/18)) = 2.02733.
        "O4\tPC\tPD\tcollected\tcollected\t\t\texact\t1\t0.693147\t\t1.46771\t2.02733\n"
        "O5\tPB\tPD\tcollected\tcollected\t\t\texact\t2\t0\t0\t1.50408\t1.90954\n"
        "O6\tPLONGNAME-0001\tPLONGNAME-0002\tcollected\tcollected\t\t\texact\t1\t2.07944\t1.38629\t1.39872\t"
        "1.39872\n"
        "O7\tPA\tPD\tcollected\tcollected\t\t\twith errors\t1\t-3.8049\t0.00803111\t0.950538\t1.6272\n"
        "O8\tPA\tPB\tcollected\tcollected\t\tL1\twith errors\t1\t-2.14045\t4.12311\t1.72343\t-3.77783\n");
}

// Files written in Latin-1 (an accented identifier as one byte) still give a UTF-8 table; identifiers
// already in UTF-8 stay as they are.
TEST(PedigreeTable, IsUtf8WhateverTheBytesOfTheIdentifiers) {
    TempDir dir;
    const fs::path fixture = fs::path(KIVRA_CLI_DATA) / "nonsexed";
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string parents = readBytes((fixture / "parents.txt").string());
    dir.write("parents.txt", replaced(replaced(parents, "PA ",
                                               "P\xE9"
                                               "A "),
                                      "PB ",
                                      "P\xC3\xA9"
                                      "B "));
    dir.write("offspring.txt", replaced(readBytes((fixture / "offspring.txt").string()), "O8 ",
                                        "O\xB0"
                                        "8 "));
    dir.write("loci.txt",
              "L\xE9"
              "1\nL2\nL3\n");
    ASSERT_EQ(
        runIn(dir, "nonsexed",
              "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table t.tsv "
              "--no-text --no-spreadsheet"),
        0)
        << readBytes(dir.file("stderr.txt"));
    const std::string table = readBytes(dir.file("t.tsv"));
    EXPECT_NE(table.find("\nO2\tP\xC3\xA9"
                         "A\tP\xC3\xA9"
                         "B\tcollected"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\nO\xC2\xB0"
                         "8\tP\xC3\xA9"
                         "A\tP\xC3\xA9"
                         "B\tcollected\tcollected\t\tL\xC3\xA9"
                         "1\t"),
              std::string::npos)
        << table;
}

TEST(PedigreeTable, GoesWithTheResultsOfAFailedRun) {
    TempDir stepping;
    EXPECT_EQ(
        runIn(stepping, "stepping",
              "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table t.tsv"),
        3);
    EXPECT_FALSE(fs::exists(stepping.file("t.tsv")));

    TempDir unwritable;
    EXPECT_EQ(runIn(unwritable, "nonsexed",
                    "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table "
                    "no/such/folder/t.tsv"),
              2);  // refused before the run
    EXPECT_NE(readBytes(unwritable.file("stderr.txt")).find("no/such/folder/t.tsv"), std::string::npos);
    EXPECT_FALSE(fs::exists(unwritable.file("run")));
}

// The path of the table is checked before the run: an input or a result of the run, a folder, a
// pipe or an empty name is refused (exit 2, the path named), and nothing is written.
TEST(PedigreeTable, APathThatCannotTakeTheTableIsRefusedBeforeTheRun) {
    struct Case {
        const char* table;
        const char* reason;
    };
    const Case cases[] = {
        {"''", "--table: the pedigree table needs a file name"},
        {"parents.txt", "--table 'parents.txt': is an input file of the run (parents.txt)"},
        {"./offspring.txt", "--table './offspring.txt': is an input file of the run (offspring.txt)"},
        {"loci.txt", "--table 'loci.txt': is an input file of the run (loci.txt)"},
        {"link-to-parents", "--table 'link-to-parents': is an input file of the run (parents.txt)"},
        {"'run/Allocation results.xls'",
         "--table 'run/Allocation results.xls': is a result file of the run (run/Allocation results.xls)"},
        {"run/Run.tsv", "--table 'run/Run.tsv': is a result file of the run (run/Run.tsv)"},
        {"'run/Locus statistics.tsv'",
         "--table 'run/Locus statistics.tsv': is a result file of the run (run/Locus statistics.tsv)"},
        {"a-folder", "--table 'a-folder': is a folder"},
        {"a-pipe", "--table 'a-pipe': is not a regular file"},
        {"no/such/folder/t.tsv", "--table 'no/such/folder/t.tsv': its folder no/such/folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TempDir dir;
        fs::create_directory(dir.path() / "a-folder");
        ASSERT_EQ(::mkfifo(dir.file("a-pipe").c_str(), 0644), 0);
        fs::create_symlink("parents.txt", dir.path() / "link-to-parents");
        EXPECT_EQ(
            runIn(dir, "nonsexed",
                  std::string("--parents parents.txt --offspring offspring.txt --loci loci.txt --project run "
                              "--table ") +
                      c.table),
            2);
        EXPECT_EQ(readBytes(dir.file("stderr.txt")), std::string(c.reason) + "\n");
        EXPECT_FALSE(fs::exists(dir.path() / "run"));
        EXPECT_EQ(readBytes(dir.file("parents.txt")),
                  readBytes((fs::path(KIVRA_CLI_DATA) / "nonsexed" / "parents.txt").string()));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-parents"));
    }
}

TEST(PedigreeTable, ALinkIsWrittenThrough) {
    TempDir dir, elsewhere;
    fs::create_symlink(elsewhere.file("table.tsv"), dir.path() / "dangling");
    elsewhere.write("kept.tsv", "an earlier table");
    fs::create_symlink(elsewhere.file("kept.tsv"), dir.path() / "link");
    for (const char* link : {"link", "dangling"}) {
        SCOPED_TRACE(link);
        ASSERT_EQ(
            runIn(dir, "nonsexed",
                  std::string("--parents parents.txt --offspring offspring.txt --loci loci.txt --project run "
                              "--table ") +
                      link),
            0)
            << readBytes(dir.file("stderr.txt"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / link));
        EXPECT_EQ(readBytes(dir.file(link)).rfind("offspring\tparent1\tparent2\t", 0), 0u);
    }
    EXPECT_EQ(readBytes(elsewhere.file("table.tsv")), readBytes(elsewhere.file("kept.tsv")));
}

}  // namespace
