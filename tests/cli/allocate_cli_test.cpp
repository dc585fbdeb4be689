// kivra-cli allocate end to end: every output file compared byte for byte with the expected files
// under tests/data/cli/<fixture>/expected/<case>/ (KIVRA_UPDATE_EXPECTED=1 rewrites them), and the
// input errors: message, exit code, and no project folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/run_record_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::CliRun;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::resultFileNames;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

struct GoldenCase {
    const char* name;
    const char* fixture;
    const char* args;
    int exitCode;
    const char* message;
};

const GoldenCase goldenCases[] = {
    {"nonsexed_single", "nonsexed",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run", 0,
     "Calculations completed!\n"},
    {"nonsexed_cumulative", "nonsexed",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --sequence L3,L1,L2", 0,
     "Calculations completed!\n"},
    {"nonsexed_chosen_loci", "nonsexed",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use L1,L3 --tolerance "
     "0",
     0, "Calculations completed!\n"},
    {"nonsexed_keep_nothing", "nonsexed",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --no-text "
     "--no-spreadsheet "
     "--no-matrices",
     0, "Calculations completed!\n"},
    {"sexed_single", "sexed",
     "--males males.txt --females females.txt --offspring offspring.txt --loci loci.txt --project run", 0,
     "Calculations completed!\n"},
    {"sexed_cumulative", "sexed",
     "--males males.txt --females females.txt --offspring offspring.txt --loci loci.txt --project run "
     "--sequence L2,L3,L1 --tolerance 1",
     0, "Calculations completed!\n"},
    {"sexed_keep_nothing", "sexed",
     "--males males.txt --females females.txt --offspring offspring.txt --loci loci.txt --project run "
     "--no-text "
     "--no-spreadsheet --no-matrices",
     0, "Calculations completed!\n"},
    {"stepping_single", "stepping",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run", 3,
     "Some allelic distances not in step with the smallest difference. Please read the stepping error file "
     "!\n"},
    {"stepping_cumulative", "stepping",
     "--parents parents.txt --offspring offspring.txt --loci loci.txt --project run --sequence L2,L1", 3,
     "Some allelic distances not in step with the smallest difference. Please read the stepping error file "
     "!\n"},
};

class GoldenRun : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRun, WritesTheExpectedFiles) {
    const GoldenCase& c = GetParam();
    TempDir dir;
    const CliRun run = runCli(dir, c.fixture, std::string("allocate ") + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(run.err, "");

    const fs::path produced = dir.path() / "run";
    const fs::path expected = fs::path(KIVRA_CLI_DATA) / c.fixture / "expected" / c.name;
    if (std::getenv("KIVRA_UPDATE_EXPECTED")) {
        fs::remove_all(expected);
        fs::create_directories(expected);
        for (const auto& name : resultFileNames(produced)) fs::copy_file(produced / name, expected / name);
        if (resultFileNames(produced).empty()) std::ofstream(expected / ".none");
    }
    std::set<std::string> wanted = fileNames(expected);
    wanted.erase(".none");
    ASSERT_EQ(resultFileNames(produced), wanted);
    for (const auto& name : wanted)
        EXPECT_TRUE(readBytes((produced / name).string()) == readBytes((expected / name).string()))
            << name << " differs from " << (expected / name);
}

INSTANTIATE_TEST_SUITE_P(Allocate, GoldenRun, ::testing::ValuesIn(goldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The example data sets (hundreds of offspring) at 1 and at 4 threads, single run and cumulative.
TEST(AllocateCli, SameFilesWhateverTheThreadCount) {
    const std::string nonsexed = "--parents parents.txt --offspring offspring.txt --loci loci.txt";
    const std::string sexed =
        "--males males.txt --females females.txt --offspring offspring.txt --loci loci.txt";
    const std::string sequence = " --sequence Dm231,Tm263,Dm58,Tm240,Dm204,Tm251,Dm259,Tm117,Dm24,Dm209";
    const std::pair<std::string, std::string> runs[] = {
        {"nonsexed", nonsexed}, {"sexed", sexed}, {"nonsexed", nonsexed + sequence}};
    for (const auto& [set, args] : runs) {
        TempDir one, four;
        const std::string command = "allocate " + args + " --project run --threads ";
        ASSERT_EQ(runCli(one, std::string("../../../examples/") + set, command + "1").exitCode, 0) << args;
        ASSERT_EQ(runCli(four, std::string("../../../examples/") + set, command + "4").exitCode, 0) << args;
        const auto names = resultFileNames(one.path() / "run");
        EXPECT_EQ(names, resultFileNames(four.path() / "run"));
        for (const auto& name : names)
            EXPECT_TRUE(readBytes((one.path() / "run" / name).string()) ==
                        readBytes((four.path() / "run" / name).string()))
                << set << ": " << name << " differs";
    }
}

struct ErrorCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* message;  // start of stderr
};

const ErrorCase errorCases[] = {
    {"no_subcommand", "", 2, ""},
    {"unknown_option",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --x", 2, ""},
    {"parents_and_males",
     "allocate --parents parents.txt --males parents.txt --females parents.txt --offspring offspring.txt "
     "--loci "
     "loci.txt --project run",
     2, ""},
    {"use_and_sequence",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use L1 "
     "--sequence "
     "L1,L2,L3",
     2, ""},
    {"no_parent_file", "allocate --offspring offspring.txt --loci loci.txt --project run", 2, ""},
    {"no_project", "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt", 2, ""},
    {"empty_project", "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project ''",
     1, "Please enter name of project!\n"},
    {"tolerance_not_integer",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --tolerance 1.5",
     1, "Please enter an integer.\n"},
    {"cannot_open", "allocate --parents missing.txt --offspring offspring.txt --loci loci.txt --project run",
     1, "Cannot open file: missing.txt\n"},
    {"folder_as_input", "allocate --parents . --offspring offspring.txt --loci loci.txt --project run", 1,
     "Cannot open file: .\n"},
    {"no_locus_names",
     "allocate --parents parents.txt --offspring offspring.txt --loci blank.txt --project run", 1,
     "No locus names in file blank.txt"},
    {"cannot_open_loci",
     "allocate --parents parents.txt --offspring offspring.txt --loci nothere.txt --project run", 1,
     "Cannot open file: nothere.txt\n"},
    {"negative_tolerance",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --tolerance -1",
     1, "Enter a positive number\n"},
    {"empty_parent_name", "allocate --parents '' --offspring offspring.txt --loci loci.txt --project run", 1,
     "Parent file name is missing!\n"},
    {"odd_offspring_digits",
     "allocate --parents parents.txt --offspring odd.txt --loci loci.txt --project run", 1,
     "Some offspring loci are represented with an odd number of digits!\n"},
    {"undefined_parent_allele",
     "allocate --parents zero.txt --offspring offspring.txt --loci loci.txt --project run", 1,
     "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!\n"},
    {"invalid_token",
     "allocate --parents letters.txt --offspring offspring.txt --loci loci.txt --project run", 1,
     "Invalid genotype in file letters.txt, record PB: 10x106"},
    {"parental_genotype_of_another_length",
     "allocate --parents shortgenotype.txt --offspring offspring.txt --loci loci.txt --project run", 1,
     "Parental genotype of another length in file shortgenotype.txt, record PB: 1004"},
    {"endless_parent_file",
     "allocate --parents /dev/zero --offspring offspring.txt --loci loci.txt --project run", 1,
     "Token too long in file /dev/zero: ????"},
    {"incomplete_record",
     "allocate --parents parents.txt --offspring short.txt --loci loci.txt --project run", 1,
     "Incomplete record in file short.txt: O9\n"},
    {"unknown_use_locus",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use L1,L9", 2,
     "--use: unknown locus name 'L9' (not in loci.txt; its loci are L1, L2, L3)\n"},
    {"unknown_sequence_locus",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --sequence "
     "'L1, L2 ,L4'",
     2, "--sequence: unknown locus name 'L4' (not in loci.txt; its loci are L1, L2, L3)\n"},
    {"no_locus_in_use",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use ''", 1,
     "Please choose at least one locus.\n"},
    {"blank_locus_list",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use '  '", 1,
     "Please choose at least one locus.\n"},
    {"unknown_name_before_no_locus",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --use ' ,'", 2,
     "--use: unknown locus name ''"},
    {"zero_threads",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --threads 0", 2,
     "--threads must be at least 1\n"},
    {"unknown_subcommand", "alocate --parents parents.txt", 2,
     "Unknown subcommand 'alocate'; the subcommands are: allocate"},
    {"incomplete_sequence",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --sequence "
     "L1,L2",
     2, "--sequence must name every locus"},
    {"repeated_sequence",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --sequence "
     "L1,L1,L2",
     2, "--sequence: locus 'L1' is named twice"},
    {"project_folder_not_creatable",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project missing/run", 1,
     "Cannot create the project folder: missing/run (No such file or directory)\n"},
    {"project_is_a_file",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project parents.txt", 1,
     "Cannot create the project folder: parents.txt (File exists)\n"},
    {"header_line", "allocate --parents header.txt --offspring offspring.txt --loci loci.txt --project run",
     1,
     "Invalid genotype in file header.txt, record ID: L1 (a genotype is written with digits only, at most "
     "9)\n"
     "This looks like a table of another program (a header line: ID L1 L2 ...): kivra-cli import converts "
     "such a table into files KIVRA reads.\n"},
    {"commas_between_fields",
     "allocate --parents commas.txt --offspring offspring.txt --loci loci.txt --project run", 1,
     "Some parental loci are represented with an odd number of digits!\n"
     "In file commas.txt, record PA,100104,200204,300300 (line 1): 1 genotype for 3 loci at the end of the "
     "file\n"
     "This looks like a table of another program (commas between fields): kivra-cli import converts such a "
     "table into files KIVRA reads.\n"},
    {"offspring_genotype_short",
     "allocate --parents parents.txt --offspring gap.txt --loci loci.txt --project run", 1,
     "Some offspring loci are represented with an odd number of digits!\n"
     "In file gap.txt, record O2 (line 2): 2 genotypes for 3 loci on its line\n"},
    {"separator_mismatch",
     "allocate --males parents.txt --females nosep.txt --offspring offspring.txt --loci loci.txt --project "
     "run",
     1, "Male and female parent files must have the same number of group separators!\n"},
};

class InputError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(InputError, IsReportedAndNothingIsWritten) {
    const ErrorCase& c = GetParam();
    TempDir dir;
    dir.write("blank.txt", " \n");
    dir.write("odd.txt", "O1 100102 20020 300304\n");
    dir.write("zero.txt", "PA 100104 200204 300300\nPB 102000 204208 300304\n");
    dir.write("letters.txt", "PA 100104 200204 300300\nPB 10x106 204208 300304\n");
    dir.write("shortgenotype.txt", "PA 100104 200204 300300\nPB 1004 204208 300304\n");
    dir.write("short.txt", "O1 100102 200204 300304\nO2 100102 200204 300304\nO9\n");
    dir.write("nosep.txt", "FA 102104 204204 304304\nFB 100100 200208 300304\n");
    dir.write("header.txt", "ID L1 L2 L3\nPA 100104 200204 300300\n");
    dir.write("commas.txt", "PA,100104,200204,300300\nPB,102104,204208,300304\n");
    dir.write("gap.txt", "O1 100102 200204 300304\nO2 100102 200204\nO3 100102 200204 300304\n");
    const CliRun run = runCli(dir, "nonsexed", c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "run"));
}

INSTANTIATE_TEST_SUITE_P(Allocate, InputError, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Input as editors write it gives the files of the plain input.
TEST(AllocateCli, ByteOrderMarksAndBlanksAroundLocusNamesAreIgnored) {
    const std::string args =
        "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run ";
    const auto withByteOrderMarks = [](const TempDir& dir) {
        for (const char* name : {"loci.txt", "parents.txt", "offspring.txt"})
            dir.write(name, "\xEF\xBB\xBF" + readBytes(dir.file(name)));
    };
    TempDir plain, spaced, marked;
    ASSERT_EQ(runCli(plain, "nonsexed", args + "--use L1,L3").exitCode, 0);
    ASSERT_EQ(runCli(spaced, "nonsexed", args + "--use ' L1 , L3'").exitCode, 0);
    const CliRun markedRun = runCli(marked, "nonsexed", args + "--use L1,L3", withByteOrderMarks);
    ASSERT_EQ(markedRun.exitCode, 0) << markedRun.err;
    const auto names = resultFileNames(plain.path() / "run");
    for (const TempDir* other : {&spaced, &marked}) {
        EXPECT_EQ(resultFileNames(other->path() / "run"), names);
        for (const auto& name : names)
            EXPECT_TRUE(readBytes((other->path() / "run" / name).string()) ==
                        readBytes((plain.path() / "run" / name).string()))
                << name;
    }
}

TEST(AllocateCli, WarningsGoToStderrBeforeTheRun) {
    TempDir dir;
    const CliRun run =
        runCli(dir, "nonsexed",
               "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run",
               [](const TempDir& d) {
                   d.write("parents.txt", readBytes(d.file("parents.txt")) + "PB 102106 204208 300304\n");
                   d.write("offspring.txt", readBytes(d.file("offspring.txt")) + "O9 100102 2002 300304\n");
               });
    // The split 2002 (alleles 2 and 2) is what puts the locus out of step: the warning says why.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(
        run.out,
        "Some allelic distances not in step with the smallest difference. Please read the stepping error "
        "file !\n");
    EXPECT_EQ(
        run.err,
        "Warning: in file parents.txt an identifier stands for more than one record: PB (2 times)\n"
        "Warning: in file offspring.txt, 1 genotype is not written with 3 digits an allele, as the run's "
        "first genotype is; the first, record O9, locus L2: 2002 is read as 2 and 2\n");
}

const char* const RunArgs =
    "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run";

TEST(AllocateCli, AFailedWriteEndsTheRunWithoutSuccessAndKeepsTheEarlierResults) {
    // No file of the run may grow past 1 KiB, as on a disk that is full.
    TempDir dir;
    fs::create_directory(dir.path() / "run");
    dir.write("run/Max like pairs.txt", "an earlier run");
    runCli(dir, "nonsexed", "--version");  // copies the fixture's files
    const std::string script = "cd '" + dir.path().string() +
                               "' && (trap '' XFSZ; ulimit -f 2; exec '" KIVRA_CLI_PATH "' " + RunArgs +
                               " >stdout.txt 2>stderr.txt)";
    const int status = std::system(script.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readBytes(dir.file("stderr.txt"));
    EXPECT_EQ(err.rfind("Cannot write file: run/", 0), 0u) << err;
    EXPECT_NE(err.find(" (File too large)\n"), std::string::npos) << err;
    EXPECT_EQ(readBytes(dir.file("stdout.txt")), "");
    EXPECT_EQ(fileNames(dir.path() / "run"), (std::set<std::string>{"Max like pairs.txt"}));
    EXPECT_EQ(readBytes(dir.file("run/Max like pairs.txt")), "an earlier run");
}

TEST(AllocateCli, AnInterruptedRunLeavesNoResultFile) {
    // The offspring file is a pipe: the checks read it once; the engine, reading it again with its
    // result files open, waits for a writer that never comes and is interrupted there.
    struct Case {
        const char* signal;
        int exitCode;
    };
    for (const Case c : {Case{"INT", 130}, Case{"TERM", 143}, Case{"HUP", 129}}) {
        SCOPED_TRACE(c.signal);
        TempDir dir;
        dir.write("run/Sequence results.xls", "an earlier run");
        const std::string script =
            std::string("cd '") + dir.path().string() +
            "' && mkfifo pipe.txt && ('" KIVRA_CLI_PATH
            "' allocate --parents parents.txt --offspring pipe.txt --loci loci.txt --project run "
            ">stdout.txt 2>stderr.txt & pid=$!; cat offspring.txt >pipe.txt; "
            "for k in $(seq 200); do [ -e 'run/Max like pairs.txt.part' ] && break; sleep 0.05; done; "
            "kill -" +
            c.signal + " $pid; wait $pid; echo $? >status.txt)";
        runCli(dir, "nonsexed", "--version");  // copies the fixture's files
        ASSERT_EQ(std::system(script.c_str()), 0);
        EXPECT_EQ(readBytes(dir.file("status.txt")), std::to_string(c.exitCode) + "\n");
        EXPECT_EQ(readBytes(dir.file("stderr.txt")),
                  "Interrupted: the run stopped before its end and wrote no result file\n");
        EXPECT_EQ(readBytes(dir.file("stdout.txt")), "");
        EXPECT_EQ(fileNames(dir.path() / "run"), (std::set<std::string>{"Sequence results.xls"}));
    }
}

TEST(AllocateCli, VersionAndHelp) {
    TempDir dir;
    EXPECT_EQ(runCli(dir, "nonsexed", "--version").out, "KIVRA 1.0\n");
    const CliRun help = runCli(dir, "nonsexed", "allocate --help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--parents", "--males", "--females", "--offspring", "--loci", "--project", "--tolerance", "--use",
          "--sequence", "--no-text", "--no-spreadsheet", "--no-matrices", "--threads", "genotype"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
