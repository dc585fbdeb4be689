#include "import/table_import.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    settings.table = dir.write("table.csv", text);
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

const char* const IncompleteParents =
    "ID,Role,L1a,L1b,L2a,L2b,L3a,L3b\n"
    "P1,P,152,156,0,0,110,114\n"
    "P2,P,152,160,200,204,110,110\n"
    "P3,P,156,160,0,0,,\n"
    "O1,O,152,160,0,0,110,114\n";

TEST(TableImport, ParentsLackingAGenotypeAreRefusedWithTheLociAndIndividuals) {
    TempDir dir;
    ImportSettings s;
    s.layout.roleColumn = "Role";
    const Imported r = importText(dir, IncompleteParents, s);
    EXPECT_EQ(r.status.message(),
              dir.file("table.csv") +
                  ": parents may not lack a genotype in a run; 2 parents lack one:\n"
                  "  locus L2: P1, P3\n"
                  "  locus L3: P3\n"
                  "Leave out the loci with --drop-locus L2,L3 or the parents with --drop-incomplete-parents");
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST(TableImport, DroppingLociOrIncompleteParents) {
    TempDir dir;
    ImportSettings s;
    s.layout.roleColumn = "Role";
    s.droppedLoci = {"L2"};
    s.dropIncompleteParents = true;
    const Imported r = importText(dir, IncompleteParents, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "loci.txt"), "L1\nL3\n");
    EXPECT_EQ(outFile(dir, "parents.txt"), "P1 152156 110114\nP2 152160 110110\n");
    EXPECT_EQ(outFile(dir, "offspring.txt"), "O1 152160 110114\n");
    EXPECT_EQ(r.report.droppedParents, std::vector<std::string>{"P3"});
    EXPECT_FALSE(fs::exists(dir.file("out/genotypes.txt")));
    const std::string summary = importSummary(r.settings, r.report);
    EXPECT_NE(summary.find("3 individuals (2 parents; 1 offspring), 2 loci"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Left out loci: L2"), std::string::npos);
}

TEST(TableImport, SexedFilesAndATableWithoutRoles) {
    TempDir dir;
    ImportSettings s;
    s.layout.sexColumn = "Sex";
    s.digits = 4;
    const Imported r = importText(dir, "ID;Sex;L1\nM1;M;98/102\nF1;female;102/106\n", s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "genotypes.txt"), "M1 00980102\nF1 01020106\n");
    EXPECT_EQ(outFile(dir, "males.txt"), "M1 00980102\n");
    EXPECT_EQ(outFile(dir, "females.txt"), "F1 01020106\n");

    TempDir other;
    const Imported unknown = importText(other, "ID\tL1\nA\t98/102\nB\t\n");
    ASSERT_TRUE(unknown.status.ok());
    EXPECT_EQ(readBytes(other.file("out/genotypes.txt")), "A 098102\nB 000000\n");
    const auto warnings = importWarnings(unknown.settings, unknown.report);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Note: 1 individual lacks a genotype at some locus"), std::string::npos);
}

TEST(TableImport, RawSizesAreBinnedOnlyWhenAsked) {
    const char* table = "ID,L1a,L1b,L2a,L2b\nA,151.8,156.1,200,204\nB,160.2,151.9,203,208\n";
    TempDir plain;
    const Imported refused = importText(plain, table);
    EXPECT_EQ(refused.status.message(),
              plain.file("table.csv") +
                  " row 2, locus L1: size 151.8 is not a whole number; raw sizes can "
                  "be binned with --bin");

    TempDir dir;
    ImportSettings s;
    s.bin = true;
    s.units = {{"L2", 4}};
    const Imported r = importText(dir, table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "genotypes.txt"), "A 152156 200204\nB 160152 204208\n");
    EXPECT_EQ(outFile(dir, "binning.tsv"),
              "locus\traw size\tbinned size\tshift\tcount\trow\tindividual\n"
              "L1\t151.8\t152\t0.2\t1\t\t\n"
              "L1\t151.9\t152\t0.1\t1\t\t\n"
              "L1\t156.1\t156\t-0.1\t1\t\t\n"
              "L1\t160.2\t160\t-0.2\t1\t\t\n"
              "L2\t200\t200\t0\t1\t\t\n"
              "L2\t203\t204\t1\t1\t\t\n"
              "L2\t204\t204\t0\t1\t\t\n"
              "L2\t208\t208\t0\t1\t\t\n");
    EXPECT_EQ(r.report.loci[0].unit, 4);
    EXPECT_EQ(r.report.loci[1].movedSizes, 1);
    EXPECT_EQ(r.report.loci[0].binningLine, "L1: unit 4, 4 sizes moved by 0.1 to 0.2");
    EXPECT_EQ(r.report.loci[1].binningLine, "L2: unit 4, 1 size moved by 1");
}

// 203 lies half way between the rungs 202 and 204 of a unit of 2: that genotype is imported as
// missing and listed, or with --ambiguous refuse the table is refused.
TEST(TableImport, AmbiguousSizesAreSetMissingAndListedOrRefused) {
    const char* table =
        "ID,Role,L1a,L1b,L2a,L2b\nA,P,152,156,200,204\nB,O,160,152,203,208\nC,O,152,152,203,203\n";
    TempDir dir;
    ImportSettings s;
    s.layout.roleColumn = "Role";
    s.bin = true;
    s.units = {{"L2", 2}};
    const Imported r = importText(dir, table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(outFile(dir, "offspring.txt"), "B 160152 000000\nC 152152 000000\n");
    EXPECT_EQ(outFile(dir, "binning.tsv"),
              "locus\traw size\tbinned size\tshift\tcount\trow\tindividual\n"
              "L1\t152\t152\t0\t4\t\t\n"
              "L1\t156\t156\t0\t1\t\t\n"
              "L1\t160\t160\t0\t1\t\t\n"
              "L2\t200\t200\t0\t1\t\t\n"
              "L2\t203\tmissing\t\t1\t3\tB\n"
              "L2\t203\tmissing\t\t2\t4\tC\n"
              "L2\t204\t204\t0\t1\t\t\n"
              "L2\t208\t208\t0\t1\t\t\n");
    EXPECT_EQ(r.report.loci[1].binningLine,
              "L2: unit 2, no size moved, 1 size ambiguous (203, rows 3, 4) set missing");
    EXPECT_EQ(r.report.loci[1].missing, 2);
    EXPECT_EQ(importWarnings(r.settings, r.report),
              (std::vector<std::string>{"Set missing: row 3 (B), locus L2: size 203 lies half way between "
                                        "202 and 204 on the ladder of unit 2",
                                        "Set missing: row 4 (C), locus L2: size 203 lies half way between "
                                        "202 and 204 on the ladder of unit 2"}));
    const std::string summary = importSummary(r.settings, r.report);
    EXPECT_NE(
        summary.find("\nBinned L2: unit 2, no size moved, 1 size ambiguous (203, rows 3, 4) set missing\n"),
        std::string::npos)
        << summary;

    TempDir refusing;
    s.ambiguous = AmbiguousSizes::Refuse;
    const Imported refused = importText(refusing, table, s);
    EXPECT_EQ(
        refused.status.message(),
        refusing.file("table.csv") +
            ": binning leaves 2 genotypes with a size half way between two rungs of its ladder (--ambiguous "
            "refuse):\n"
            "  row 3 (B), locus L2: size 203 lies half way between 202 and 204 on the ladder of unit 2\n"
            "  row 4 (C), locus L2: size 203 lies half way between 202 and 204 on the ladder of unit 2\n"
            "Correct the sizes, give the unit with --unit LOCUS=U, or leave out --ambiguous refuse to import "
            "these genotypes as missing");
    EXPECT_FALSE(fs::exists(refusing.file("out")));
}

// A parent whose genotype binning sets missing lacks a genotype: refused unless such parents are left out.
TEST(TableImport, AParentWithAnAmbiguousSizeFollowsTheRuleOfIncompleteParents) {
    const char* table = "ID,Role,L1\nP1,P,200/204\nP2,P,203/208\nO1,O,200/208\n";
    TempDir dir;
    ImportSettings s;
    s.layout.roleColumn = "Role";
    s.bin = true;
    s.units = {{"L1", 2}};
    const Imported refused = importText(dir, table, s);
    EXPECT_EQ(refused.status.message(),
              dir.file("table.csv") +
                  ": parents may not lack a genotype in a run; 1 parent lacks one:\n"
                  "  locus L1: P2\n"
                  "  set missing by binning, a size half way between two rungs: P2 at L1 (203)\n"
                  "Leave out the loci with --drop-locus L1 or the parents with --drop-incomplete-parents");
    s.dropIncompleteParents = true;
    TempDir other;
    const Imported r = importText(other, table, s);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(readBytes(other.file("out/parents.txt")), "P1 200204\n");
}

TEST(TableImport, LociStillNotInStepAfterBinningAreNamed) {
    TempDir dir;
    ImportSettings s;
    s.bin = true;
    s.units = {{"L1", 4}};
    const Imported r = importText(dir, "ID,L1\nA,150/158\nB,170/170\n", s);
    ASSERT_TRUE(r.status.ok());
    const auto warnings = importWarnings(r.settings, r.report);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(
        warnings[0],
        "Warning: locus L1 is still not in step after binning (sizes 150 158 170; distances 8 12): a run "
        "that uses it ends with the stepping error; leave it out with --drop-locus L1");
}

TEST(TableImport, RefusesWhatARunCannotHold) {
    std::string manySizes = "ID,L1\n";
    for (int k = 0; k < 51; ++k)
        manySizes += "I" + std::to_string(k) + "," + std::to_string(100 + 4 * k) + "/" +
                     std::to_string(400 + 4 * k) + "\n";
    const struct {
        std::string text;
        int digits;
        const char* message;
    } cases[] = {
        {manySizes, 0, ": locus L1 has 102 distinct allele sizes, a run holds at most 100"},
        {"ID,L1\nABCDEFGHIJKLMNOP,150/152\n", 0,
         " row 2: identifier ABCDEFGHIJKLMNOP is too long (at most 15"},
        {"ID,Locus_name_of_15\nA,150/152\n", 0,
         ": locus name Locus_name_of_15 is too long (at most 14 bytes)"},
        {"ID,L\xC3\xB6"
         "cus_\xC3\xA9t\xC3\xA9_12\nA,150/152\n",
         0,
         ": locus name L\xC3\xB6"
         "cus_\xC3\xA9t\xC3\xA9_12 is too long (15 bytes, at most 14; a letter with an accent "
         "takes 2 bytes or more)"},
        {"ID,L1\nA,1500/152\n", 3, "--digits 3 is too few: size 1500 needs 4"},
        {"ID,L1\nA,15000/152\n", 0,
         "row 2, column 2 (L1): '15000/152' is larger than any allele size a genotype can hold"},
        {"ID,L1,L1\nA,150/152,150/152\n", 0, ": locus L1 is named twice"},
        {"ID,L1a,L1b\n", 0, ": the table has no row of an individual"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ImportSettings s;
        s.digits = c.digits;
        const Imported r = importText(dir, c.text, s);
        EXPECT_NE(r.status.message().find(c.message), std::string::npos) << r.status.message();
        EXPECT_FALSE(fs::exists(dir.file("out")));
    }
}

}  // namespace
}  // namespace kivra
