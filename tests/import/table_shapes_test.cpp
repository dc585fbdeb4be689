// Tables of other shapes than one row per individual under a header: long tables (one row per
// individual and locus), tables without header, and the messages that name what is wrong with a
// table's layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/table_import.h"
#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

struct Imported {
    Status status;
    ImportReport report;
    ImportSettings settings;
};

Imported importText(const TempDir& dir, const std::string& text, ImportSettings settings = {}) {
    settings.table = dir.write("t.csv", text);
    settings.outDir = dir.file("out");
    Imported result;
    Result<ImportReport> imported = importTable(settings);
    if (imported) result.report = std::move(imported.value());
    result.status = imported ? Status() : Status(imported.failure());
    result.settings = settings;
    return result;
}

std::string outFile(const TempDir& dir, const std::string& name) {
    return readBytes(dir.file("out/" + name));
}

// The message without the table's path in front.
std::string message(const TempDir& dir, const Imported& r) {
    std::string text = r.status.message();
    const std::string path = dir.file("t.csv");
    if (text.rfind(path, 0) == 0) text.erase(0, path.size());
    return text;
}

TEST(LongTable, IsPivotedToOneRowPerIndividualWithLociInTheOrderTheyAppear) {
    TempDir dir;
    ImportSettings s;
    s.layout.roleColumn = "Role";
    s.layout.sexColumn = "Sex";
    const Imported r = importText(dir,
                                  "Sample Name,Role,Sex,Marker,Allele 1,Allele 2,Height 1\n"
                                  "M1,P,M,Ssa85,152,156,3000\n"
                                  "F1,P,F,Ssa85,156,160,2800\n"
                                  "O1,O,,Ssa85,152,160,2500\n"
                                  "M1,P,M,Ssa197,100,104,1200\n"
                                  "F1,P,F,Ssa197,100,100,900\n"
                                  "O1,O,,Ssa197,NA,NA,0\n",
                                  s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_TRUE(r.report.longTable);
    EXPECT_EQ(outFile(dir, "loci.txt"), "Ssa85\nSsa197\n");
    EXPECT_EQ(outFile(dir, "males.txt"), "M1 152156 100104\n");
    EXPECT_EQ(outFile(dir, "females.txt"), "F1 156160 100100\n");
    EXPECT_EQ(outFile(dir, "offspring.txt"), "O1 152160 000000\n");
    EXPECT_NE(
        importSummary(r.settings, r.report)
            .find("Long table (Sample Name, Marker, Allele 1, Allele 2): one row per individual and locus, "
                  "turned into one row per individual; columns left out: Height 1\n"),
        std::string::npos);
}

TEST(LongTable, OneAlleleColumnOfPairsAndALocusWithoutRowIsMissing) {
    TempDir dir;
    const Imported r = importText(dir,
                                  "locus;individual;alleles\n"
                                  "L1;A;98/102\n"
                                  "L1;B;102/102\n"
                                  "L2;B;200/204\n",
                                  {});
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "loci.txt"), "L1\nL2\n");
    EXPECT_EQ(outFile(dir, "genotypes.txt"), "A 098102 000000\nB 102102 200204\n");
}

TEST(LongTable, RefusalsNameTheRowsConcerned) {
    const struct {
        const char* text;
        const char* roleColumn;
        const char* message;
    } cases[] = {
        {"Sample,Marker,Allele 1,Allele 2\nP1,Ssa85,152,156\nP1,Ssa197,100,104\nP1,Ssa85,152,160\n", "",
         " rows 2 and 4: individual P1 has two rows for locus Ssa85; a long table has one row per individual "
         "and locus"},
        {"Sample,Type,Marker,Allele 1,Allele "
         "2\nP1,P,Ssa85,152,156\nO1,O,Ssa85,152,152\nP1,O,Ssa197,100,104\n",
         "Type", " rows 2 and 4: individual P1 is parent in one and offspring in the other"},
        {"Sample,Marker,Allele 1,Allele 2\nP1,Ssa85,152,15x\n", "",
         " row 2, column 4 (Allele 2): '15x' is neither an allele size nor a missing code"},
        {"Sample,Marker,Allele 1,Allele 2\nP1,,152,156\n", "",
         " row 2, column 2 (Marker): '' names no locus"},
        {"Sample,Marker,Allele 1,Height\nP1,Ssa85,152,156\n", "",
         ": the header names a long table (one row per individual and locus) with column 3 (Allele 1) but no "
         "column of the second allele (like Allele 2)"},
        {"Sample,Marker,Ssa85a,Ssa85b\nP1,Ssa85,152,156\n", "",
         ": column 2 (Marker) holds locus names ('Ssa85' in row 2): a long table (one row per individual and "
         "locus) also needs columns of the alleles named like Allele 1 and Allele 2, or Allele for cells "
         "like "
         "152/160"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ImportSettings s;
        s.layout.roleColumn = c.roleColumn;
        const Imported r = importText(dir, c.text, s);
        EXPECT_EQ(message(dir, r).substr(0, std::string(c.message).size()), c.message) << c.text;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.text;
    }
}

TEST(HeaderlessTable, IsRefusedWithTheOfferOfNoHeader) {
    TempDir dir;
    const Imported r = importText(dir, "P1,152,156,100/104\nP2,152,160,100/100\n");
    EXPECT_EQ(
        message(dir, r),
        ": row 1 looks like data, not a header: it holds sizes (152, 156, 100/104) where locus names are "
        "expected. A table without a header row is imported with --no-header (loci named L1, L2, ... in "
        "column order; the other columns named by number, like --role-column 2)");
    // Locus names that happen to hold digits are a header all the same.
    TempDir named;
    EXPECT_TRUE(importText(named, "ID,12a,12b\nP1,152,156\n").status.ok());
}

TEST(HeaderlessTable, ImportsWithGeneratedLocusNamesAndColumnsByNumber) {
    TempDir dir;
    ImportSettings s;
    s.noHeader = true;
    s.layout.roleColumn = "2";
    s.layout.ignoredColumns = {"4"};
    const Imported r = importText(dir, "P1,P,152,x,156,100/104\nO1,O,152,y,152,NA\n", s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "loci.txt"), "L1\nL2\n");
    EXPECT_EQ(outFile(dir, "parents.txt"), "P1 152156 100104\n");
    EXPECT_EQ(outFile(dir, "offspring.txt"), "O1 152152 000000\n");
    EXPECT_NE(
        importSummary(r.settings, r.report).find("No header row: loci named L1, L2, ... in column order\n"),
        std::string::npos);
}

TEST(HeaderlessTable, ALastLocusWithoutGenotypesIsKeptAndATrailingDelimiterLeftOut) {
    TempDir dir;
    ImportSettings s;
    s.noHeader = true;
    const Imported r = importText(dir, "O1,152,156,0,0,\nO2,152,160,0,0,\n", s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "loci.txt"), "L1\nL2\n");
    EXPECT_EQ(outFile(dir, "genotypes.txt"), "O1 152156 000000\nO2 152160 000000\n");
}

TEST(HeaderlessTable, Refusals) {
    const struct {
        const char* text;
        const char* roleColumn;
        const char* message;
    } cases[] = {
        {"P1,152,15x\nP2,152,156\n", "",
         " row 1, column 3: '15x' is neither an allele size nor a missing code"},
        {"P1,P,152,156\n", "Type",
         ": --role-column Type: a table read with --no-header names its columns by number, 1 to 4"},
        {"P1,P,152,156\n", "9",
         ": --role-column 9: a table read with --no-header names its columns by number"},
        {"P1,P,152,156\n", "",
         ": column 2 holds text, not allele sizes ('P' in row 1): name it with --role-column "
         "or --sex-column, or leave it out with --ignore-columns 2"},
        {"P1,152,156,100\n", "",
         ": column 4 is not a locus: it is the last column of sizes and has no second allele column"},
        {"P1,152,156\nP2,152\n", "", " row 2 has 2 cells, the first row has 3"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ImportSettings s;
        s.noHeader = true;
        s.layout.roleColumn = c.roleColumn;
        const Imported r = importText(dir, c.text, s);
        EXPECT_EQ(message(dir, r).substr(0, std::string(c.message).size()), c.message) << c.text;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.text;
    }
}

TEST(TableLayoutMessages, NameTheLayoutProblem) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ID,Role,L1a,L1b\nP1,parent,152,156\nO1,offspring,152,152\n",
         ": column 2 (Role) holds text, not allele sizes ('parent' in row 2): if it tells parents from "
         "offspring, "
         "name it with --role-column Role, else leave it out with --ignore-columns Role"},
        {"ID,Sex,L1a,L1b\nP1,M,152,156\n",
         ": column 2 (Sex) holds text, not allele sizes ('M' in row 2): if it gives the parents' sex, name "
         "it "
         "with --sex-column Sex, else leave it out with --ignore-columns Sex"},
        {"ID,L1a,L1b,Pop\nP1,152,156,North\nP2,152,152,South\n",
         ": column 4 (Pop) holds text, not allele sizes ('North' in row 2): name it with --role-column or "
         "--sex-column, or leave it out with --ignore-columns Pop"},
        {"ID\tL1a\tL1b\nP1,152,156\n",
         " row 2 has 1 cells, the header has 3: its cells are not separated by tab as the header's are"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Imported r = importText(dir, c.text);
        EXPECT_EQ(message(dir, r), c.message) << c.text;
    }
}

}  // namespace
}  // namespace kivra
