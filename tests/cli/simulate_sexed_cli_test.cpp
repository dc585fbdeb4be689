// kivra-cli simulate with the sexed options: usage errors, the checks of the setup chain in order,
// and whole result files at fixed seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::readBytes;
using kivra::test::TempDir;

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

CliRun runSimulate(const TempDir& dir, const std::string& args) {
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_CLI_DATA) / "sexed_simulation"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path() / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    const std::string command = "cd '" + dir.path().string() + "' && '" KIVRA_CLI_PATH "' simulate " + args +
                                " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(dir.file("stdout.txt"));
    run.err = readBytes(dir.file("stderr.txt"));
    return run;
}

const std::string Parental = "--males males.txt --females females.txt --loci loci.txt --project run ";
const std::string RunOptions = "--offspring-count 10 --error-model 0,0,1,0,0 --seed 3 ";

struct RefusedCase {
    std::string args;
    int exitCode;
    std::string message;  // start of stderr
};

TEST(SimulateSexedCli, RefusedOptionsAndInputsStopBeforeAnyFolderIsMade) {
    const RefusedCase cases[] = {
        {Parental + RunOptions + "--parents males.txt", 2,
         "--parents belongs to the non-sexed simulation and cannot be mixed with sexed options\n"},
        {Parental + RunOptions + "--collected 3", 2, "--collected belongs to the non-sexed simulation"},
        {Parental + RunOptions + "--male-sample sample.txt --female-sample sample.txt", 2,
         "--males/--females and --male-sample"},
        {"--males males.txt --loci loci.txt --project run " + RunOptions, 2,
         "--males FILE and --females FILE go together"},
        {"--male-sample sample.txt --collected-males 3 --loci loci.txt --project run " + RunOptions, 2,
         "--males FILE --females FILE or --male-sample FILE --female-sample FILE is required"},
        {Parental + RunOptions + "--uncollected-males 2", 2,
         "--uncollected-male-sample FILE is required when --uncollected-males is not 0"},
        {Parental + RunOptions + "--uncollected-females x --uncollected-female-sample sample.txt", 2,
         "--uncollected-females: 'x' is not a number"},
        {Parental + RunOptions + "--no-partial mcfc,2", 2,
         "--no-partial: '2' is not one of mcfc, mcfu, mufc, mufu"},
        {Parental + "--offspring-count 10 --error-model 0,0,1,0", 2,
         "--error-model takes five probabilities"},
        {Parental + RunOptions + "--use L9", 2, ""},
        {Parental + RunOptions + "--iterations 1001", 1, "1000 iterations maximum!\n"},
        {Parental + RunOptions + "--iterations 0", 1, "Number of iterations must be at least 1\n"},
        {Parental + "--offspring-count 0 --error-model 0,0,1,0,0", 1,
         "Number of pseudo-offspring must be at least 1\n"},
        {Parental + RunOptions + "--uncollected-males -1 --uncollected-male-sample sample.txt", 1,
         "Estimated numbers of parents must not be negative\n"},
        {"--male-sample sample.txt --female-sample sample.txt --loci loci.txt --project run " + RunOptions, 1,
         "The estimated numbers of parents give no parent\n"},
        {Parental + RunOptions + "--criterion 2", 1, "Enter number between 0 and 1\n"},
    };
    for (const RefusedCase& c : cases) {
        TempDir dir;
        const CliRun run = runSimulate(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << c.args;
        EXPECT_TRUE(run.out.empty()) << c.args;
        EXPECT_FALSE(fs::exists(dir.path() / "run")) << c.args;
    }
}

}  // namespace
