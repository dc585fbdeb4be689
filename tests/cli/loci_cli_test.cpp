// kivra-cli loci end to end: the statistics of the fixtures, the files written, the refusals.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"

namespace kivra::test {
namespace {

const std::string Header =
    "genotypes\tlocus\tk\tn\tmissing\tHo\tHe\tPIC\tNE_1P\tNE_2P\tNE_PP\tNE_I\tNE_SI\tHW_p\tHW_test\tF_null\n";

std::size_t countLines(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(LociCli, ParentsAndOffspring) {
    TempDir dir;
    const CliRun run =
        runCli(dir, "nonsexed", "loci --parents parents.txt --offspring offspring.txt --loci loci.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string table = readBytes(dir.file("Locus statistics.tsv"));
    ASSERT_EQ(table.substr(0, Header.size()), Header);
    EXPECT_EQ(countLines(table), 1u + 2 * (3 + 1));  // header, then 3 loci and "combined" per block
    EXPECT_EQ(table.find('\r'), std::string::npos);
    EXPECT_NE(table.find("\nparents\tL1\t4\t9\t0\t"), std::string::npos) << table;  // separators left out
    EXPECT_NE(table.find("\noffspring\tL2\t"), std::string::npos) << table;
    EXPECT_NE(table.find("\nparents\tcombined\t"), std::string::npos) << table;
    const std::string frequencies = readBytes(dir.file("Allele frequencies.tsv"));
    EXPECT_EQ(frequencies.substr(0, frequencies.find('\n') + 1),
              "genotypes\tlocus\tsize\tcount\tfrequency\n");
    EXPECT_NE(frequencies.find("\nparents\tL1\t100\t8\t0.444444\n"), std::string::npos) << frequencies;

    EXPECT_EQ(run.out.rfind("parents: 9 individuals (parents.txt), 3 loci\nlocus", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\noffspring: 8 individuals (offspring.txt), 3 loci\n"), std::string::npos);
    EXPECT_NE(run.out.find("\ncombined "), std::string::npos);
    EXPECT_NE(run.out.find("HW_p: exact test by Markov chain (seed 1)."), std::string::npos);
    EXPECT_NE(run.out.find("\nWritten: Locus statistics.tsv, Allele frequencies.tsv\n"), std::string::npos);
    EXPECT_EQ(fileNames(dir.path()).count("Locus statistics.tsv.part"), 0u);
}

TEST(LociCli, SameSeedSameBytes) {
    TempDir a, b, c;
    const std::string args =
        "loci --parents parents.txt --offspring offspring.txt --loci loci.txt --out s.tsv";
    ASSERT_EQ(runCli(a, "nonsexed", args).exitCode, 0);
    ASSERT_EQ(runCli(b, "nonsexed", args + " --seed 1").exitCode, 0);
    ASSERT_EQ(runCli(c, "nonsexed", args + " --seed 2").exitCode, 0);
    EXPECT_EQ(readBytes(a.file("s.tsv")), readBytes(b.file("s.tsv")));
    EXPECT_NE(readBytes(a.file("s.tsv")), readBytes(c.file("s.tsv")));
    EXPECT_EQ(readBytes(a.file("s.tsv")).rfind(Header + "parents\t", 0), 0u);
    EXPECT_EQ(fileNames(a.path()).count("Allele frequencies.tsv"), 1u);
}

TEST(LociCli, MalesAndFemalesIntoAnotherFolder) {
    TempDir dir;
    const CliRun run =
        runCli(dir, "sexed",
               "loci --males males.txt --females females.txt --loci loci.txt --out "
               "stats/table.tsv",
               [](const TempDir& d) { std::filesystem::create_directory(d.path() / "stats"); });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileNames(dir.path() / "stats"),
              (std::set<std::string>{"table.tsv", "Allele frequencies.tsv"}));
    EXPECT_NE(run.out.find("(males.txt and females.txt)"), std::string::npos) << run.out;
}

// Every allocation and simulation writes into its project folder the table `kivra-cli loci` gives for
// the genotypes it describes: an allocation's parents and offspring, a simulation's collected parents
// or, pre-parental, the samples standing for them (one sample for both sexes counted once).
TEST(LociCli, EveryRunWritesTheTableOfItsGenotypes) {
    const std::string model = " --error-model 0,0,1,0,0 --offspring-count 6 --seed 3";
    const struct {
        const char* fixture;
        std::string run, loci;
    } cases[] = {
        {"nonsexed", "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run",
         "--parents parents.txt --offspring offspring.txt"},
        {"sexed",
         "allocate --males males.txt --females females.txt --offspring offspring.txt --loci loci.txt "
         "--project run",
         "--males males.txt --females females.txt --offspring offspring.txt"},
        {"simulation", "simulate --parents parents.txt --loci loci.txt --project run" + model,
         "--parents parents.txt"},
        {"simulation",
         "simulate --sample sample.txt --collected 5 --uncollected 2 --uncollected-sample uncollected.txt "
         "--loci loci.txt --project run" +
             model,
         "--sample sample.txt"},
        {"sexed_simulation",
         "simulate --male-sample sample.txt --female-sample sample.txt --collected-males 3 "
         "--collected-females 3 --loci loci.txt --project run" +
             model,
         "--sample sample.txt"},
        {"sexed_simulation",
         "simulate --males males.txt --females females.txt --loci loci.txt --project run --strategy "
         "minimal-subsets --criterion 0.1" +
             model,
         "--males males.txt --females females.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        TempDir dir;
        const CliRun run = runCli(dir, c.fixture, c.run);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(runCli(dir, c.fixture, "loci " + c.loci + " --loci loci.txt --out own.tsv").exitCode, 0);
        const std::string table = readBytes(dir.file("run/Locus statistics.tsv"));
        EXPECT_EQ(table.rfind(Header, 0), 0u);
        EXPECT_TRUE(table == readBytes(dir.file("own.tsv"))) << table;
        EXPECT_EQ(fileNames(dir.path() / "run").count("Allele frequencies.tsv"), 0u);
    }
}

TEST(LociCli, RefusalsWriteNothing) {
    struct Case {
        const char* args;
        int exitCode;
        const char* inError;
    };
    const Case cases[] = {
        {"loci --loci loci.txt", 2, "--parents, --males/--females or --sample"},
        {"loci --parents parents.txt --sample parents.txt --loci loci.txt", 2, "excludes"},
        {"loci --males parents.txt --loci loci.txt", 2, "--females"},
        {"loci --parents parents.txt --loci loci.txt --seed -3", 2,
         "--seed: '-3' is not a whole number from 0 to 4294967295"},
        {"loci --parents parents.txt --loci loci.txt --seed x", 2, "--seed: 'x'"},
        {"loci --parents parents.txt --loci loci.txt --seed 4294967296", 2, "--seed: '4294967296'"},
        {"loci --parents parents.txt --loci loci.txt --out 'Allele frequencies.tsv'", 2,
         "Allele frequencies.tsv"},
        {"loci --parents offspring.txt --loci loci.txt", 1,
         "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!"},
        {"loci --parents parents.txt --loci missing.txt", 1, "missing.txt"},
        {"loci --parents parents.txt --offspring missing.txt --loci loci.txt", 1, "missing.txt"},
        {"loci --parents parents.txt --loci loci.txt --out no/such/folder/t.tsv", 1, "Cannot write file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CliRun run = runCli(dir, "nonsexed", c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.inError), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.args;
        const std::set<std::string> names = fileNames(dir.path());
        EXPECT_EQ(names.count("Locus statistics.tsv") + names.count("Allele frequencies.tsv") +
                      names.count("Locus statistics.tsv.part"),
                  0u)
            << c.args;
    }
}

}  // namespace
}  // namespace kivra::test
