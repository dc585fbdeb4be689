// Whole simulations of the example sample run through the forms at a fixed seed (KIVRA_SEED): the
// project folder gets the same files, byte for byte, as `kivra-cli simulate --seed` makes with the same
// choices, and the run ends with the same message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/simulation_start.h"
#include "cli/simulate.h"
#include "forms/chain_form.h"
#include "forms/simulation_form_builders.h"
#include "forms/simulation_forms.h"
#include "forms_fixture.h"
#include "input/locus_names.h"
#include "model/project_lock.h"
#include "support/run_record_check.h"

namespace fs = std::filesystem;

namespace kivra::test {
namespace {

std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    // The run's record (times, command line or settings) differs from run to run: only its list.
    resultFileNames(folder);
    files.erase("Run.tsv");
    return files;
}

// Both ways of running start from copies of the same two files, so a difference in the results
// cannot come from the input.
void copySimulationExample(const fs::path& to) {
    for (const char* name : {"loci.txt", "sample.txt"})
        fs::copy_file(fs::path(KIVRA_EXAMPLES) / "simulation" / name, to / name,
                      fs::copy_options::overwrite_existing);
}

// The same five values, in the same order, as the errorModel text given to the command line;
// change both together. They add up to 1.
const char* const ErrorModel[] = {"0.002", "0.008", "0.980", "0.008", "0.002"};

// The message the forms showed last.
std::string lastWholeMessage(const FakePlatform& platform) {
    for (auto it = platform.log.rbegin(); it != platform.log.rend(); ++it)
        if (it->rfind("message ", 0) == 0) return it->substr(it->find(": ") + 2);
    return "";
}

// Its first line.
std::string lastMessage(const FakePlatform& platform) {
    const std::string text = lastWholeMessage(platform);
    return text.substr(0, text.find('\n'));
}

// The first line the command line wrote: its final message, or what refused the run.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

struct SimulationRun {
    std::map<std::string, std::string> files;
    std::string message;
    std::vector<std::string> resultsShown;  // the results windows opened after the run
    std::string wholeMessage;
};

constexpr const char* MinimalCriterion = "0.6";

// With cancel, Cancel is pressed on the progress window as soon as the run starts. Without a seed
// the clock seeds the run. With minimal, the strategy is minimal subsets in place of three chosen loci.
// With inUse, another run holds the project folder at the first OK of the last form: the run is
// refused with a message and the form stays; once the other run has ended, OK starts the run.
SimulationRun throughTheForms(bool sexed, bool cancel = false, const char* seed = "7", bool minimal = false,
                              bool inUse = false) {
    FormsFixture f;
    copySimulationExample(f.dir().path());
    if (seed)
        setenv(SeedVariable, seed, 1);
    else
        unsetenv(SeedVariable);
    f.main().edit("projectName", "run");
    f.main().press(sexed ? "simulationSexed" : "simulationNonSexed");
    forms::ModeFirstForm& first = *f.main().firstForm();
    first.choose("preParental");
    if (sexed) {
        for (const char* id : {"collectedMales", "collectedFemales"}) first.edit(id, "12");
        for (const char* id : {"uncollectedMales", "uncollectedFemales"}) first.edit(id, "6");
    } else {
        first.edit("pseudoCollected", "12");
        first.edit("uncollected", "6");
    }
    first.edit("lociFile", "loci.txt");
    first.edit("iterations", "2");
    first.press("ok");

    std::vector<forms::Form*> fileForms;
    forms::ChainForm* pseudo = nullptr;
    forms::StrategyForm* strategy = nullptr;
    forms::ChoiceOfLociForm* choice = nullptr;
    forms::ChainForm* outputs = nullptr;
    if (sexed) {
        forms::SexedSimulationForms& c = f.main().sexedSimulationForms();
        c.preParental->edit("maleSampleFile", "sample.txt");
        c.preParental->edit("femaleSampleFile", "sample.txt");
        fileForms = {c.preParental.get(), c.uncollectedMales.get(), c.uncollectedFemales.get()};
        pseudo = c.pseudoOffspring.get();
        strategy = c.strategy.get();
        choice = c.choice.get();
        outputs = c.outputFiles.get();
    } else {
        forms::NonSexedSimulationForms& c = f.main().nonSexedSimulationForms();
        fileForms = {c.preParental.get(), c.uncollected.get()};
        pseudo = c.pseudoOffspring.get();
        strategy = c.strategy.get();
        choice = c.choice.get();
        outputs = c.outputFiles.get();
    }
    for (forms::Form* form : fileForms) {
        if (form->has("inputFile")) form->edit("inputFile", "sample.txt");
        form->press("ok");
    }
    pseudo->edit("pseudoOffspringCount", "15");
    for (int k = 0; k < 5; ++k) pseudo->edit(forms::ErrorModelIds[k], ErrorModel[k]);
    pseudo->press("ok");
    if (minimal) {
        strategy->choose("minimalSubsets");
        strategy->edit("criterion", MinimalCriterion);
        strategy->press("ok");
    } else {
        strategy->choose("yourChoice");
        strategy->press("ok");
        for (int k : {0, 2, 3}) choice->setTick(forms::slotTickId(k), true);
        choice->press("ok");
    }
    outputs->setTick(forms::keepPartialId(1), false);
    EXPECT_TRUE(outputs->isShown());
    f.platform.holdBusy = cancel;
    if (inUse) {
        ProjectLock other;
        EXPECT_TRUE(other.acquire((f.dir().path() / "run").string(), "run").ok());
        outputs->press("ok");
        EXPECT_EQ(lastMessage(f.platform), "Project run is in use by another run");
        EXPECT_TRUE(outputs->isShown());
        EXPECT_FALSE(fs::exists(f.dir().path() / "run" / "Run.tsv"));
    }
    outputs->press("ok");  // the sexed simulation is seeded when it starts
    if (cancel) {
        EXPECT_TRUE(f.platform.cancelBusy());
        f.platform.finishBusy();
    }
    unsetenv(SeedVariable);
    EXPECT_EQ(f.main().firstForm(), nullptr);
    EXPECT_FALSE(fs::exists(f.dir().path() / LociScratchFileName));
    return {folderContents(f.dir().path() / "run"), lastMessage(f.platform), f.platform.resultsShown,
            lastWholeMessage(f.platform)};
}

SimulationRun onTheCommandLine(bool sexed, bool minimal = false) {
    TempDir dir;
    copySimulationExample(dir.path());
    kivra::SimulateOptions o;
    if (sexed) {
        o.sexed.maleSample = o.sexed.femaleSample = "sample.txt";
        o.sexed.collectedMales = o.sexed.collectedFemales = "12";
        o.sexed.uncollectedMales = o.sexed.uncollectedFemales = "6";
        o.sexed.uncollectedMaleSample = o.sexed.uncollectedFemaleSample = "sample.txt";
        o.noPartial = "mcfu";
    } else {
        o.sample = "sample.txt";
        o.collected = "12";
        o.uncollected = "6";
        o.uncollectedSample = "sample.txt";
        o.noPartial = "1";
    }
    o.loci = "loci.txt";
    o.project = "run";
    o.iterations = "2";
    o.offspringCount = "15";
    o.errorModel = "0.002,0.008,0.980,0.008,0.002";
    if (minimal) {
        o.strategy = "minimal-subsets";
        o.criterion = MinimalCriterion;
    } else {
        o.strategy = "choice";
        o.use = "Tm263,Tm251,Dm204";
    }
    o.seed = "7";
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    std::ostringstream out, err;
    cli::runSimulate(o, out, err);
    fs::current_path(previous);
    return {folderContents(dir.path() / "run"),
            firstLine(out.str().empty() ? err.str() : out.str()),
            {},
            out.str()};
}

TEST(SimulationThroughTheForms, GivesTheFilesOfTheCommandLine) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        const SimulationRun forms = throughTheForms(sexed);
        const SimulationRun cli = onTheCommandLine(sexed);
        EXPECT_EQ(forms.message, cli.message);
        // A refusal worded alike on both sides would also pass the comparison above. The checks in
        // this block apply to a completed run, whose message may begin with either case of letter.
        if (forms.message == "Calculations completed!" || forms.message == "calculations completed!") {
            EXPECT_TRUE(forms.files.count("Summary.xls"));
            const Mode mode = sexed ? Mode::SimulationSexed : Mode::SimulationNonSexed;
            ASSERT_EQ(forms.resultsShown.size(), 1u);
            // The entry ends with the project folder and the number of the mode, so this checks
            // that the window opened for the right folder and in the right mode.
            EXPECT_TRUE(forms.resultsShown[0].ends_with("run " + std::to_string(static_cast<int>(mode))))
                << forms.resultsShown[0];
        }
        // Equal counts, together with finding every command-line file among those of the forms,
        // mean that the two sets of names are the same.
        ASSERT_EQ(forms.files.size(), cli.files.size());
        for (const auto& [name, bytes] : cli.files) {
            ASSERT_TRUE(forms.files.count(name)) << name;
            // Compared inside EXPECT_TRUE so that a failure prints the file name and not the
            // contents of both files.
            EXPECT_TRUE(forms.files.at(name) == bytes) << name << " differs";
        }
    }
}

// A run into a project folder that another run is using is refused; it runs once the folder is free.
TEST(SimulationThroughTheForms, AProjectInUseByAnotherRunIsRefused) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        const SimulationRun forms = throughTheForms(sexed, false, "7", false, true);
        EXPECT_TRUE(forms.files.count("Summary.xls"));
    }
}

// A run the clock seeded names its seed in the final message; KIVRA_SEED set to it repeats the run.
TEST(SimulationThroughTheForms, AClockSeededRunNamesItsSeed) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        const SimulationRun clocked = throughTheForms(sexed, false, nullptr);
        const std::string lead = "\n\nSeed of the random draws: ";
        const std::size_t at = clocked.wholeMessage.find(lead);
        ASSERT_NE(at, std::string::npos) << clocked.wholeMessage;
        const std::string seed = clocked.wholeMessage.substr(
            at + lead.size(), clocked.wholeMessage.find(' ', at + lead.size()) - at - lead.size());
        EXPECT_NE(clocked.wholeMessage.find(" (from the clock; KIVRA_SEED=" + seed + " repeats the run)\n\n"),
                  std::string::npos)
            << clocked.wholeMessage;
        const SimulationRun repeated = throughTheForms(sexed, false, seed.c_str());
        EXPECT_EQ(repeated.wholeMessage.find(lead), std::string::npos) << repeated.wholeMessage;
        EXPECT_TRUE(repeated.files == clocked.files);
    }
}

// A subsets run through the forms: the final message says what the command line prints (how many
// loci, and which) above the folder, and the files are those of the command line, without the
// service file.
TEST(SimulationThroughTheForms, MinimalSubsetsEndWithTheAnswerOfTheCommandLine) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        const SimulationRun forms = throughTheForms(sexed, false, "7", true);
        const SimulationRun cli = onTheCommandLine(sexed, true);
        ASSERT_TRUE(cli.wholeMessage.find("best subset: ") != std::string::npos) << cli.wholeMessage;
        std::string answer = cli.wholeMessage;
        answer.insert(answer.find('\n'), "\n");  // an empty line under the final message
        EXPECT_EQ(forms.wholeMessage.rfind(answer, 0), 0u) << forms.wholeMessage;
        EXPECT_NE(forms.wholeMessage.find("\nThe results are in the folder "), std::string::npos);
        EXPECT_FALSE(forms.files.count("Service file.xls"));
        EXPECT_TRUE(forms.files.count("Subset ranking.tsv"));
        ASSERT_EQ(forms.files.size(), cli.files.size());
        for (const auto& [name, bytes] : cli.files) {
            ASSERT_TRUE(forms.files.count(name)) << name;
            EXPECT_TRUE(forms.files.at(name) == bytes) << name << " differs";
        }
    }
}

// Cancel must end the mode with its own message, leave the project folder empty or absent, and
// open no results window.
TEST(SimulationThroughTheForms, CancelEndsTheRunWithoutResultFiles) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        const SimulationRun run = throughTheForms(sexed, true);
        EXPECT_EQ(run.message, "Calculations cancelled! No result file was written.");
        // The name is streamed just when the check fails, so begin() is not dereferenced on an
        // empty map.
        EXPECT_TRUE(run.files.empty()) << run.files.begin()->first;
        EXPECT_TRUE(run.resultsShown.empty());
    }
}

}  // namespace
}  // namespace kivra::test
