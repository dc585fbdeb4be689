// Whole allocations of the example data run through the forms: the project folder gets the same files,
// byte for byte, as `kivra-cli allocate` makes with the same choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "allocation/confidence_table.h"
#include "cli/allocate.h"
#include "forms_fixture.h"
#include "model/project_lock.h"
#include "results/allocation_results.h"
#include "support/run_record_check.h"

namespace fs = std::filesystem;

namespace kivra::test {
namespace {

using forms::sequenceIndexId;
using forms::slotTickId;

std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    // The run's record (times, command line or settings) differs from run to run: only its list.
    resultFileNames(folder);
    files.erase("Run.tsv");
    return files;
}

void copyExample(const std::string& example, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_EXAMPLES) / example))
        if (entry.path().extension() == ".txt")
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

struct RunCase {
    const char* name;
    bool sexed;
    std::function<void(FormsFixture&)> choose;  // on the setup form (confirmed after) and the choice form
    std::function<void(cli::AllocateOptions&)> sameOnTheCommandLine;
};

// Locus names of the examples, in file order.
const char* const Loci[] = {"Tm263", "Tm240", "Tm251", "Dm204", "Tm117",
                            "Dm58",  "Dm259", "Dm24",  "Dm209", "Dm231"};

const RunCase runCases[] = {
    {"NonSexedAllLoci", false, [](FormsFixture& f) { f.choice().setTick("allLoci", true); },
     [](cli::AllocateOptions&) {}},
    {"NonSexedTickedLociToleranceAndKeeps", false,
     [](FormsFixture& f) {
         f.setup().edit("maxOffsetTolerance", "1");
         f.setup().setTick("keepSpreadsheet", false);
         f.setup().press("ok");
         for (int k : {0, 2, 5}) f.choice().setTick(slotTickId(k), true);
     },
     [](cli::AllocateOptions& o) {
         o.tolerance = "1";
         o.noSpreadsheet = true;
         o.use = std::string(Loci[0]) + "," + Loci[2] + "," + Loci[5];
     }},
    {"NonSexedCumulativeSequence", false,
     [](FormsFixture& f) {
         f.choice().setTick("cumulativeSequence", true);
         f.choice().press("ok");
         for (int k = 0; k < 10; ++k) f.sequence().edit(sequenceIndexId(k), std::to_string(10 - k));
     },
     [](cli::AllocateOptions& o) {
         std::string order;
         for (int k = 9; k >= 0; --k) order += std::string(Loci[k]) + (k ? "," : "");
         o.sequence = order;
     }},
    {"NonSexedWithPedigreeTable", false,
     [](FormsFixture& f) {
         f.setup().setTick("writePedigreeTable", true);
         f.setup().press("ok");
         f.choice().setTick("allLoci", true);
     },
     [](cli::AllocateOptions& o) { o.table = "run/Pedigree table.tsv"; }},
    {"SexedAllLoci", true, [](FormsFixture& f) { f.choice().setTick("allLoci", true); },
     [](cli::AllocateOptions&) {}},
    {"SexedCumulativeSequence", true,
     [](FormsFixture& f) {
         f.choice().setTick("cumulativeSequence", true);
         f.choice().press("ok");
     },
     [](cli::AllocateOptions& o) {
         std::string order;
         for (int k = 0; k < 10; ++k) order += std::string(Loci[k]) + (k < 9 ? "," : "");
         o.sequence = order;
     }},
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class AllocationThroughTheForms : public ::testing::TestWithParam<RunCase> {};

TEST_P(AllocationThroughTheForms, GivesTheFilesOfTheCommandLine) {
    const RunCase& c = GetParam();
    const std::string example = c.sexed ? "sexed" : "nonsexed";
    std::map<std::string, std::string> viaForms;
    {
        FormsFixture f;
        copyExample(example, f.dir().path());
        f.reachChoice(c.sexed, "run");
        ASSERT_TRUE(f.choice().isShown());
        EXPECT_EQ(f.choice().text(forms::slotNameId(9)), Loci[9]);
        const std::string setupName = f.setup().name();
        c.choose(f);
        (f.choice().checked("cumulativeSequence") ? static_cast<forms::Form&>(f.sequence())
                                                  : static_cast<forms::Form&>(f.choice()))
            .press("ok");
        ASSERT_FALSE(f.platform.log.empty());
        EXPECT_EQ(f.platform.log.back(), "message " + setupName +
                                             ": Calculations completed!\n\nThe results are in the folder " +
                                             (fs::current_path() / "run").string() + " [Open folder]");
        EXPECT_TRUE(fs::exists(f.dir().path() / "run" / "Max like pairs.txt"));
        EXPECT_EQ(fs::exists(f.dir().path() / "run" / "Pedigree table.tsv"),
                  std::string(c.name) == "NonSexedWithPedigreeTable");
        const std::string folder = (fs::current_path() / "run").string();
        EXPECT_EQ(f.platform.resultsShown,
                  std::vector<std::string>{folder + " " +
                                           std::to_string(static_cast<int>(
                                               c.sexed ? Mode::AllocationSexed : Mode::AllocationNonSexed))});
        // The results window can read what the run wrote, the pedigree table included.
        if (fs::exists(f.dir().path() / "run" / "Allocation results.xls")) {
            const Result<results::AllocationResults> reading = results::readAllocationResults(folder);
            ASSERT_EQ(reading.message(), "");
            EXPECT_EQ(reading.value().notes, std::vector<std::string>{});
            EXPECT_EQ(reading.value().hasDelta, std::string(c.name) == "NonSexedWithPedigreeTable");
        }
        viaForms = folderContents(f.dir().path() / "run");
    }

    TempDir cliDir;
    copyExample(example, cliDir.path());
    const fs::path previous = fs::current_path();
    fs::current_path(cliDir.path());
    cli::AllocateOptions o;
    if (c.sexed) {
        o.males = "males.txt";
        o.females = "females.txt";
    } else {
        o.parents = "parents.txt";
    }
    o.offspring = "offspring.txt";
    o.loci = "loci.txt";
    o.project = "run";
    c.sameOnTheCommandLine(o);
    std::ostringstream out, err;
    const int exitCode = cli::runAllocate(o, out, err);
    fs::current_path(previous);
    ASSERT_EQ(exitCode, kivra::ExitCompleted) << err.str();

    const std::map<std::string, std::string> viaCli = folderContents(cliDir.path() / "run");
    ASSERT_EQ(viaForms.size(), viaCli.size());
    for (const auto& [name, bytes] : viaCli) {
        ASSERT_TRUE(viaForms.count(name)) << name;
        EXPECT_TRUE(viaForms.at(name) == bytes) << name << " differs";
    }
}

// A run started while another run is using the project folder is refused with a message, and the
// folder keeps what the other run has there; once the other run has ended, the run goes ahead.
TEST(AllocationThroughTheForms, AProjectInUseByAnotherRunIsRefused) {
    FormsFixture f;
    copyExample("nonsexed", f.dir().path());
    f.reachChoice(false, "run");
    ASSERT_TRUE(f.choice().isShown());
    ProjectLock other;
    ASSERT_TRUE(other.acquire((f.dir().path() / "run").string(), "run").ok());
    f.choice().setTick("allLoci", true);
    f.choice().press("ok");
    ASSERT_FALSE(f.platform.log.empty());
    EXPECT_NE(f.platform.log.back().find(": Project run is in use by another run"), std::string::npos)
        << f.platform.log.back();
    EXPECT_FALSE(fs::exists(f.dir().path() / "run" / "Max like pairs.txt"));

    other.release();
    f.choice().press("ok");
    EXPECT_NE(f.platform.log.back().find("Calculations completed!"), std::string::npos)
        << f.platform.log.back();
    EXPECT_TRUE(fs::exists(f.dir().path() / "run" / "Max like pairs.txt"));
    EXPECT_TRUE(fs::exists(f.dir().path() / "run" / "Run.tsv"));
}

// The setup form takes the simulation of the study; a source without critical values keeps the
// form open, and the levels of a good one reach the pedigree table and the final message.
TEST(AllocationThroughTheForms, ConfidenceLevelsFromTheSimulationGivenOnTheSetupForm) {
    FormsFixture f;
    copyExample("nonsexed", f.dir().path());
    f.open(false, "run");
    f.fillFiles();
    f.setup().edit("confidenceSource", "nowhere");
    f.setup().press("ok");
    ASSERT_FALSE(f.platform.log.empty());
    EXPECT_NE(f.platform.log.back().find("nowhere does not exist"), std::string::npos)
        << f.platform.log.back();
    EXPECT_TRUE(f.setup().isShown());

    ConfidenceTable t;
    t.loci.assign(std::begin(Loci), std::end(Loci));
    t.tolerance = 2;
    t.parental = false;  // estimated numbers: a different count is a warning only
    t.collected = {50, 50};
    t.definedLoci = 1000;
    for (int pass = 1; pass <= 2; ++pass)
        for (int role = 0; role < 2; ++role)
            for (int level : ConfidenceLevels) {
                ConfidenceRow r;
                r.pass = pass;
                r.role = role;
                r.group = 0;
                r.level = level;
                r.critical = level == 95 ? 800 : 300;
                t.rows.push_back(r);
            }
    f.dir().write("Confidence.tsv", confidenceTableText(t));
    const std::string setupName = f.setup().name();  // the form ends with the run
    f.setup().edit("confidenceSource", "Confidence.tsv");
    f.setup().press("ok");
    f.choice().setTick("allLoci", true);
    f.choice().press("ok");
    const std::string& message = f.platform.log.back();
    EXPECT_EQ(message.rfind("message " + setupName + ": Calculations completed!", 0), 0u) << message;
    EXPECT_NE(message.find("\nWith 95% confidence: "), std::string::npos) << message;
    EXPECT_NE(message.find("assumed 50 collected parents, the allocation has 60"), std::string::npos)
        << message;
    // The levels live in the pedigree table, which a simulation given writes even unticked.
    const std::string table = readBytes((f.dir().path() / "run" / "Pedigree table.tsv").string());
    EXPECT_NE(table.find("\tparent1_confidence\tparent2_confidence\n"), std::string::npos);
    EXPECT_NE(table.find("\t95%"), std::string::npos);
    EXPECT_TRUE(results::readAllocationResults((fs::current_path() / "run").string()).value().hasConfidence);
}

INSTANTIATE_TEST_SUITE_P(Examples, AllocationThroughTheForms, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivra::test
