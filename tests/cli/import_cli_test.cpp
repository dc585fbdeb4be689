// kivra-cli import end to end: a table in the shape other tools export, imported with binning and
// then allocated; the refusals leave nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::readBytes;
using kivra::test::TempDir;

namespace {

struct CliOutcome {
    int exitCode = -1;
    std::string out, err;
};

CliOutcome kivraCli(const TempDir& dir, const std::string& args) {
    const std::string command = "cd '" + dir.path().string() + "' && KIVRA_THREADS=2 '" KIVRA_CLI_PATH "' " +
                                args + " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir.file("stdout.txt")),
            readBytes(dir.file("stderr.txt"))};
}

// Raw fragment sizes as a sizing pipeline exports them; L1 steps by 2, L2 and L3 by 4.
const char* const RawTable =
    "\xEF\xBB\xBF"
    "ID,Type,L1a,L1b,L2_1,L2_2,L3\r\n"
    "P1,Parent,148.2,151.9,200.3,203.8,\"110.1/118.2\"\r\n"
    "P2,Parent,154.1,156.3,207.6,212.2,117.8/122.1\r\n"
    "P3,Parent,149.8,155.7,204.1,211.9,110.2/121.7\r\n"
    "P4,Parent,152.2,153.8,200.4,208.3,113.9/122.4\r\n"
    "O1,Offspring,147.9,154.2,204.2,212.1,110.3/122.2\r\n"
    "O2,Offspring,150.1,154.3,203.7,207.9,109.8/114.1\r\n"
    "O3,Offspring,152.1,151.8,NA,NA,118.1/113.8\r\n";

TEST(ImportCli, ImportedTableAllocatesToTheTrueParents) {
    TempDir dir;
    dir.write("table.csv", RawTable);
    const CliOutcome imported = kivraCli(dir, "import table.csv --out data --role-column Type --bin");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(imported.out,
              "Read table.csv (comma separated): 7 individuals (4 parents; 3 offspring), 3 loci\n"
              "locus           missing  sizes       distinct unit\n"
              "L1              0.0%     148-156     5        2 (binned)\n"
              "L2              14.3%    200-212     4        4 (binned)\n"
              "L3              0.0%     110-122     4        4 (binned)\n"
              "Binned L1: unit 2, 14 sizes moved by 0.1 to 0.3\n"
              "Binned L2: unit 4, 12 sizes moved by 0.1 to 0.4\n"
              "Binned L3: unit 4, 14 sizes moved by 0.1 to 0.4\n"
              "Alleles written with 3 digits\n"
              "Wrote data/loci.txt, data/parents.txt, data/offspring.txt, data/binning.tsv\n");
    EXPECT_EQ(readBytes(dir.file("data/offspring.txt")),
              "O1 148154 204212 110122\nO2 150154 204208 110114\nO3 152152 000000 118114\n");

    const CliOutcome allocated = kivraCli(dir,
                                          "allocate --parents data/parents.txt --offspring "
                                          "data/offspring.txt --loci data/loci.txt --project run");
    ASSERT_EQ(allocated.exitCode, 0) << allocated.err;
    const std::string results = readBytes(dir.file("run/Allocation results.xls"));
    for (const char* row :
         {"O1\tP1\tP2\t[1,2]\t[0,0]\r\n", "O2\tP3\tP4\t[3,4]\t[0,0]\r\n", "O3\tP1\tP4\t[1,4]\t[0,0]\r\n"})
        EXPECT_NE(results.find(row), std::string::npos) << row << results;
}

TEST(ImportCli, SexedTableAllocatesToTheTrueMaleAndFemale) {
    TempDir dir;
    dir.write("table.txt",
              "Sample;Role;Sex;L1;L2\n"
              "M1;P;M;100/104;200/204\nM2;P;1;108/112;208/212\n"
              "F1;P;F;102/106;202/206\nF2;P;2;110/114;210/214\n"
              "O1;O;;100/102;200/202\nO2;O;;108/110;212/214\n");
    const CliOutcome imported =
        kivraCli(dir, "import table.txt --out data --role-column Role --sex-column Sex");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(readBytes(dir.file("data/males.txt")), "M1 100104 200204\nM2 108112 208212\n");
    const CliOutcome allocated =
        kivraCli(dir,
                 "allocate --males data/males.txt --females data/females.txt --offspring "
                 "data/offspring.txt --loci data/loci.txt --project run");
    ASSERT_EQ(allocated.exitCode, 0) << allocated.err;
    const std::string results = readBytes(dir.file("run/Allocation results.xls"));
    for (const char* row : {"O1\tM1\tF1\t[1,1]\t[0,0]\r\n", "O2\tM2\tF2\t[2,2]\t[0,0]\r\n"})
        EXPECT_NE(results.find(row), std::string::npos) << row << results;
}

// A hatchery's family table with whole raw sizes on ladders that do not start at a multiple of the
// unit: five offspring alleles read one base pair off at tetranucleotide loci, one (O05 at C) two off.
// The true parents: O01 M3 x F3, O02 M1 x F4, O03 M4 x F2, O04 M2 x F4, O05 M1 x F3, O06 M2 x F2,
// O07 M3 x F2, O08 M1 x F3, O09 M2 x F3, O10 M4 x F3.
TEST(ImportCli, RawSizesWithOffByOneCallsImportWithPlainBinAndAllocateToTheTrueParents) {
    TempDir dir;
    dir.write("table.csv", readBytes(KIVRA_IMPORT_DATA "/off_by_one.csv"));
    const CliOutcome imported =
        kivraCli(dir, "import table.csv --out data --role-column Role --sex-column Sex --bin");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(
        imported.err,
        "Set missing: row 14 (O05), locus C: size 314 lies half way between 312 and 316 on the ladder of "
        "unit 4\n");
    for (const char* line :
         {"\nBinned A: unit 4, 2 sizes moved by 1\n", "\nBinned B: unit 2, no size moved\n",
          "\nBinned C: unit 4, 2 sizes moved by 1, 1 size ambiguous (314, row 14) set missing\n",
          "\nBinned D: unit 3, no size moved\n", "\nBinned E: unit 4, 1 size moved by 1\n"})
        EXPECT_NE(imported.out.find(line), std::string::npos) << line << imported.out;
    const std::string binning = readBytes(dir.file("data/binning.tsv"));
    EXPECT_NE(binning.find("\nC\t314\tmissing\t\t1\t14\tO05\n"), std::string::npos) << binning;
    EXPECT_NE(binning.find("\nA\t214\t213\t-1\t1\t\t\n"), std::string::npos) << binning;
    EXPECT_NE(readBytes(dir.file("data/offspring.txt")).find("O05 225229 156156 000000 123135 260288\n"),
              std::string::npos);

    const CliOutcome allocated =
        kivraCli(dir,
                 "allocate --males data/males.txt --females data/females.txt "
                 "--offspring data/offspring.txt --loci data/loci.txt --project run");
    ASSERT_EQ(allocated.exitCode, 0) << allocated.err;
    const std::string results = readBytes(dir.file("run/Allocation results.xls"));
    for (const char* row :
         {"O01\tM3\tF3\t", "O02\tM1\tF4\t", "O03\tM4\tF2\t", "O04\tM2\tF4\t", "O05\tM1\tF3\t",
          "O06\tM2\tF2\t", "O07\tM3\tF2\t", "O08\tM1\tF3\t", "O09\tM2\tF3\t", "O10\tM4\tF3\t"})
        EXPECT_NE(results.find(std::string("\r\n") + row), std::string::npos) << row << results;

    TempDir refusing;
    refusing.write("table.csv", readBytes(KIVRA_IMPORT_DATA "/off_by_one.csv"));
    const CliOutcome refused = kivraCli(
        refusing, "import table.csv --out data --role-column Role --sex-column Sex --bin --ambiguous refuse");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("\n  row 14 (O05), locus C: size 314 lies half way between 312 and 316"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(refusing.file("data")));
}

// The same family table as a fragment analysis program exports it (tab separated, one row per
// individual and marker, a column the import leaves out) and without its header row: both import
// with plain --bin, list the one ambiguous call and allocate to the true parents.
TEST(ImportCli, LongAndHeaderlessTablesOfRawSizesImportAndAllocateToTheTrueParents) {
    const struct {
        const char* fixture;
        const char* options;
        const char* ambiguous;
        const char* note;
    } shapes[] = {
        {"long_table.csv", "--role-column Role --sex-column Sex",
         "Set missing: row 50 (O05), locus C: size 314 lies half way between 312 and 316 on the ladder of "
         "unit 4\n",
         "Long table (Sample Name, Marker, Allele 1, Allele 2): one row per individual and locus, turned "
         "into "
         "one row per individual; columns left out: Dye\n"},
        {"no_header.csv", "--no-header --role-column 2 --sex-column 3",
         "Set missing: row 13 (O05), locus L3: size 314 lies half way between 312 and 316 on the ladder of "
         "unit "
         "4\n",
         "No header row: loci named L1, L2, ... in column order\n"},
    };
    for (const auto& shape : shapes) {
        TempDir dir;
        dir.write("table.csv", readBytes(std::string(KIVRA_IMPORT_DATA "/") + shape.fixture));
        const CliOutcome imported =
            kivraCli(dir, std::string("import table.csv --out data --bin ") + shape.options);
        ASSERT_EQ(imported.exitCode, 0) << shape.fixture << "\n" << imported.err;
        EXPECT_EQ(imported.err, shape.ambiguous) << shape.fixture;
        EXPECT_NE(imported.out.find(shape.note), std::string::npos) << imported.out;
        EXPECT_NE(imported.out.find("18 individuals (8 parents: 4 males, 4 females; 10 offspring), 5 loci\n"),
                  std::string::npos)
            << imported.out;
        EXPECT_NE(readBytes(dir.file("data/offspring.txt")).find("O05 225229 156156 000000 123135 260288\n"),
                  std::string::npos)
            << shape.fixture;

        const CliOutcome allocated =
            kivraCli(dir,
                     "allocate --males data/males.txt --females data/females.txt "
                     "--offspring data/offspring.txt --loci data/loci.txt --project run");
        ASSERT_EQ(allocated.exitCode, 0) << allocated.err;
        const std::string results = readBytes(dir.file("run/Allocation results.xls"));
        for (const char* row :
             {"O01\tM3\tF3\t", "O02\tM1\tF4\t", "O03\tM4\tF2\t", "O04\tM2\tF4\t", "O05\tM1\tF3\t",
              "O06\tM2\tF2\t", "O07\tM3\tF2\t", "O08\tM1\tF3\t", "O09\tM2\tF3\t", "O10\tM4\tF3\t"})
            EXPECT_NE(results.find(std::string("\r\n") + row), std::string::npos) << shape.fixture << row;
    }

    TempDir headerless;
    headerless.write("table.csv", readBytes(KIVRA_IMPORT_DATA "/no_header.csv"));
    const CliOutcome refused = kivraCli(headerless, "import table.csv --out data --bin");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(
        refused.err,
        "table.csv: row 1 looks like data, not a header: it holds sizes (225, 229, 156, ...) where locus "
        "names are expected. A table without a header row is imported with --no-header (loci named L1, L2, "
        "... in column order; the other columns named by number, like --role-column 2)\n");
    EXPECT_FALSE(fs::exists(headerless.file("data")));
}

TEST(ImportCli, RefusalsAndUsageErrors) {
    const struct {
        const char* args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"import table.csv --out data --role-column Type", 1,
         "table.csv row 2, locus L1: size 148.2 is not a whole number; raw sizes can be binned with --bin\n"},
        {"import table.csv --out data --role-column Kind --bin", 1,
         "table.csv: --role-column Kind is not a column of the header\n"},
        {"import table.csv --out data --role-column Type --bin --unit L9=4", 1,
         "--unit L9 is not a locus of the table"},
        {"import table.csv --out data --bin --unit L1=four", 2, "--unit: 'L1=four' is not LOCUS=U"},
        {"import table.csv --out data --bin --unit "
         "Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85=four",
         2, "--unit: 'Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85Ssa85...' is not LOCUS=U"},
        {"import table.csv --out data --unit L1=2", 2, ""},
        {"import table.csv --out data --bin --ambiguous keep", 2, "--ambiguous"},
        {"import table.csv --out data --ambiguous refuse", 2, ""},
        {"import missing.csv --out data", 1, "missing.csv"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("table.csv", RawTable);
        const CliOutcome run = kivraCli(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_FALSE(fs::exists(dir.file("data"))) << c.args;
    }
}

}  // namespace
