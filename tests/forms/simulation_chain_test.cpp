// The chains of forms of the two simulation modes, driven through a recording platform: which form
// follows which, where Back leads, what each check says, and what the chain hands to the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation_start.h"
#include "forms/chain_form.h"
#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/simulation_form_builders.h"
#include "forms/simulation_forms.h"
#include "forms_fixture.h"
#include "input/locus_names.h"

namespace kivra::test {
namespace {

using Names = std::vector<std::string>;

// The forms of one simulation mode, whichever it is.
struct Chain {
    forms::ModeFirstForm* first = nullptr;
    std::vector<forms::Form*> followOns;  // every follow-on form, in chain order
    forms::ChainForm* pseudoOffspring = nullptr;
    forms::StrategyForm* strategy = nullptr;
    forms::ChoiceOfLociForm* choice = nullptr;
    forms::CumulativeSequenceForm* sequence = nullptr;
    forms::ChainForm* outputFiles = nullptr;

    Names shown() const {
        Names names;
        for (forms::Form* f : followOns)
            if (f->isShown()) names.push_back(f->name());
        return names;
    }
    forms::Form* onlyShown() const {
        forms::Form* found = nullptr;
        for (forms::Form* f : followOns)
            if (f->isShown()) found = found ? nullptr : f;
        return found;
    }
};

struct FirstFormEntries {
    bool sexed = false;
    bool parental = false;
    bool preParental = false;
    // Non-sexed: nPC, nU. Sexed: collected males, uncollected males, collected females, uncollected females.
    std::vector<std::string> estimates;
    std::string lociFile = "loci.txt";
    std::string iterations = "1";
};

class SimulationFixture : public FormsFixture {
  public:
    // Opens the mode and fills its first form; the first form is then shown.
    void open(const FirstFormEntries& e, const std::string& project = "P") {
        main().edit("projectName", project);
        main().press(e.sexed ? "simulationSexed" : "simulationNonSexed");
        forms::ModeFirstForm& first = *main().firstForm();
        if (e.parental) first.choose("parental");
        if (e.preParental) first.choose("preParental");
        const char* const nonSexed[] = {"pseudoCollected", "uncollected"};
        const char* const sexed[] = {"collectedMales", "uncollectedMales", "collectedFemales",
                                     "uncollectedFemales"};
        for (std::size_t k = 0; k < e.estimates.size(); ++k)
            first.edit(e.sexed ? sexed[k] : nonSexed[k], e.estimates[k]);
        first.edit("lociFile", e.lociFile);
        first.edit("iterations", e.iterations);
    }
    void confirm(const FirstFormEntries& e, const std::string& project = "P") {
        open(e, project);
        main().firstForm()->press("ok");
    }

    Chain chain(bool sexed) {
        Chain c;
        c.first = main().firstForm();
        if (sexed) {
            forms::SexedSimulationForms& s = main().sexedSimulationForms();
            c.followOns = {s.parental.get(),         s.preParental.get(),
                           s.uncollectedMales.get(), s.uncollectedFemales.get(),
                           s.pseudoOffspring.get(),  s.strategy.get(),
                           s.choice.get(),           s.sequence.get(),
                           s.outputFiles.get()};
            c.pseudoOffspring = s.pseudoOffspring.get();
            c.strategy = s.strategy.get();
            c.choice = s.choice.get();
            c.sequence = s.sequence.get();
            c.outputFiles = s.outputFiles.get();
        } else {
            forms::NonSexedSimulationForms& n = main().nonSexedSimulationForms();
            c.followOns = {n.parental.get(),        n.preParental.get(), n.uncollected.get(),
                           n.pseudoOffspring.get(), n.strategy.get(),    n.choice.get(),
                           n.sequence.get(),        n.outputFiles.get()};
            c.pseudoOffspring = n.pseudoOffspring.get();
            c.strategy = n.strategy.get();
            c.choice = n.choice.get();
            c.sequence = n.sequence.get();
            c.outputFiles = n.outputFiles.get();
        }
        return c;
    }

    // Gives a file form of the chain valid files (every sample is the parents file).
    static void fillFiles(forms::Form& form) {
        for (const char* id :
             {"inputFile", "maleParentsFile", "femaleParentsFile", "maleSampleFile", "femaleSampleFile"})
            if (form.has(id)) form.edit(id, "parents.txt");
    }
    static void fillPseudoOffspring(forms::Form& form) {
        form.edit("pseudoOffspringCount", "10");
        const char* const p[] = {"0.002", "0.008", "0.980", "0.008", "0.002"};
        for (int k = 0; k < 5; ++k) form.edit(forms::ErrorModelIds[k], p[k]);
    }

    // Confirms the first form, then every file form that shows up, until the pseudo-offspring form is
    // shown; returns the names of the file forms met.
    Names walkToPseudoOffspring(const FirstFormEntries& e) {
        confirm(e);
        Chain c = chain(e.sexed);
        Names met;
        for (forms::Form* f = c.onlyShown(); f && f != c.pseudoOffspring && met.size() < 10;
             f = c.onlyShown()) {
            met.push_back(f->name());
            fillFiles(*f);
            f->press("ok");
        }
        return met;
    }
    // Goes on to the strategy form.
    Chain walkToStrategy(const FirstFormEntries& e) {
        walkToPseudoOffspring(e);
        Chain c = chain(e.sexed);
        fillPseudoOffspring(*c.pseudoOffspring);
        c.pseudoOffspring->press("ok");
        return c;
    }
    std::string lastMessage() const {
        for (auto it = platform.log.rbegin(); it != platform.log.rend(); ++it)
            if (it->rfind("message ", 0) == 0) return it->substr(it->find(": ") + 2);
        return "";
    }
};

std::string nonSexedName(const std::string& form) {
    return form + "-simulation-non-sexed";
}
std::string sexedName(const std::string& form) {
    return form + "-simulation-sexed";
}

// The file forms a chain passes through, by procedure and uncollected estimates, and Back from the
// pseudo-offspring form walking them backwards to the first form.
TEST(SimulationChain, FileFormsFollowTheProcedureAndTheUncollectedEstimates) {
    struct Case {
        const char* what;
        FirstFormEntries entries;
        Names fileForms;
    };
    const Case cases[] = {
        {"non-sexed parental, nU = 0", {false, true, false, {"0", "0"}}, {nonSexedName("parental")}},
        {"non-sexed parental, nU = 5",
         {false, true, false, {"0", "5"}},
         {nonSexedName("parental"), nonSexedName("uncollected")}},
        {"non-sexed pre-parental, nU = 0", {false, false, true, {"10", "0"}}, {nonSexedName("pre-parental")}},
        {"non-sexed, neither procedure: pre-parental",
         {false, false, false, {"10", "2.5"}},
         {nonSexedName("pre-parental"), nonSexedName("uncollected")}},
        {"sexed parental, both 0", {true, true, false, {"0", "0", "0", "0"}}, {sexedName("parental")}},
        {"sexed parental, males only",
         {true, true, false, {"0", "3", "0", "0"}},
         {sexedName("parental"), sexedName("uncollected-males")}},
        {"sexed parental, females only",
         {true, true, false, {"0", "0", "0", "5"}},
         {sexedName("parental"), sexedName("uncollected-females")}},
        {"sexed pre-parental, both",
         {true, false, true, {"4", "3", "4", "5"}},
         {sexedName("pre-parental"), sexedName("uncollected-males"), sexedName("uncollected-females")}},
        {"sexed, neither procedure: pre-parental",
         {true, false, false, {"4", "0", "4", "0"}},
         {sexedName("pre-parental")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulationFixture f;
        EXPECT_EQ(f.walkToPseudoOffspring(c.entries), c.fileForms);
        const Chain chain = f.chain(c.entries.sexed);
        EXPECT_EQ(chain.shown(), Names{chain.pseudoOffspring->name()});
        Names back;
        for (forms::Form* shown = chain.onlyShown(); shown && back.size() < 10; shown = chain.onlyShown()) {
            shown->press("back");
            if (forms::Form* now = chain.onlyShown()) back.insert(back.begin(), now->name());
        }
        EXPECT_EQ(back, c.fileForms);
        EXPECT_TRUE(chain.shown().empty());
        EXPECT_TRUE(chain.first->isShown());
    }
}

// From the strategy form on: where OK and Back of each form lead.
TEST(SimulationChain, StrategyChoiceSequenceAndOutputForms) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        SimulationFixture f;
        const FirstFormEntries entries{sexed, true, false,
                                       sexed ? Names{"0", "0", "0", "0"} : Names{"0", "0"}};
        Chain c = f.walkToStrategy(entries);
        ASSERT_EQ(c.shown(), Names{c.strategy->name()});

        c.strategy->press("ok");
        EXPECT_EQ(f.lastMessage(), "Please, choose a procedure to run with !");
        c.strategy->choose("minimalSubsets");
        EXPECT_TRUE(c.strategy->field("criterion").visible);
        EXPECT_TRUE(c.strategy->field("startSize").visible);
        c.strategy->edit("criterion", "1.01");
        c.strategy->choose("yourChoice");  // the hidden criterion is checked all the same
        EXPECT_FALSE(c.strategy->field("criterion").visible);
        c.strategy->press("ok");
        EXPECT_EQ(f.lastMessage(), "Enter number between 0 and 1");
        c.strategy->choose("minimalSubsets");
        c.strategy->edit("criterion", "1");
        c.strategy->choose("allSubsets");
        EXPECT_FALSE(c.strategy->field("criterion").visible);
        EXPECT_TRUE(c.strategy->field("startSize").visible);
        c.strategy->edit("startSize", "0");
        c.strategy->press("ok");
        EXPECT_EQ(f.lastMessage(), "The minimum number of loci to start with is 1");
        c.strategy->edit("startSize", "2");

        // Subsets: the output form over the strategy form; its Back shows the strategy form again.
        c.strategy->press("ok");
        EXPECT_EQ(c.shown(), (Names{c.strategy->name(), c.outputFiles->name()}));
        c.outputFiles->press("back");
        EXPECT_EQ(c.shown(), Names{c.strategy->name()});

        // Cumulative sequence: the sequence form over the strategy form, then the output form.
        c.strategy->choose("cumulativeSequence");
        c.strategy->press("ok");
        EXPECT_EQ(c.shown(), (Names{c.strategy->name(), c.sequence->name()}));
        EXPECT_EQ(c.sequence->text(forms::sequenceIndexId(2)), "3");
        c.sequence->press("back");
        EXPECT_EQ(c.shown(), Names{c.strategy->name()});
        c.strategy->press("ok");
        c.sequence->press("ok");
        EXPECT_EQ(c.shown(), (Names{c.strategy->name(), c.outputFiles->name()}));
        c.outputFiles->press("back");

        // Your choice of loci: the strategy form gives way to the choice form, whose Back leads to the
        // strategy form (non-sexed) or to the pseudo-offspring form (sexed).
        c.strategy->choose("yourChoice");
        c.strategy->press("ok");
        EXPECT_EQ(c.shown(), Names{c.choice->name()});
        EXPECT_EQ(c.choice->text(forms::slotNameId(0)), "A");
        c.choice->press("back");
        EXPECT_EQ(c.shown(), Names{sexed ? c.pseudoOffspring->name() : c.strategy->name()});
        if (sexed) c.pseudoOffspring->press("ok");
        c.strategy->press("ok");
        c.choice->press("ok");
        EXPECT_EQ(f.lastMessage(), "Please choose at least one locus.");
        c.choice->setTick(forms::slotTickId(2), true);
        c.choice->press("ok");
        EXPECT_EQ(c.shown(), Names{c.outputFiles->name()});
        c.outputFiles->press("back");
        EXPECT_EQ(c.shown(), Names{c.strategy->name()});
        c.strategy->press("back");
        EXPECT_TRUE(c.shown().empty());
        EXPECT_TRUE(c.first->isShown());
    }
}

TEST(SimulationChain, FirstFormChecks) {
    struct Case {
        const char* what;
        FirstFormEntries entries;
        std::string message;  // empty: accepted
        bool modeEnds = false;
    };
    const Case cases[] = {
        {"non-sexed defaults", {false, false, false, {}}, ""},
        {"non-sexed, no loci file name before 1000 iterations",
         {false, false, false, {}, "", "1000"},
         "Names of loci file name is missing!"},
        {"non-sexed, 999 iterations", {false, false, false, {}, "loci.txt", "999"}, ""},
        {"non-sexed, 1000 iterations",
         {false, false, false, {}, "loci.txt", "1000"},
         "Number of iterations must be inferior to 1000"},
        {"non-sexed, no iteration",
         {false, false, false, {}, "loci.txt", "0"},
         "Number of iterations must be at least 1"},
        {"non-sexed, iterations not an integer",
         {false, false, false, {}, "loci.txt", "ten"},
         "Please enter an integer."},
        {"non-sexed, estimate not a number", {false, false, false, {"1,5", "0"}}, "Please enter a number."},
        {"non-sexed, negative estimate",
         {false, false, false, {"0", "-1"}},
         "Estimated numbers of parents must not be negative"},
        {"non-sexed, parental: the pseudo-collected estimate is not used",
         {false, true, false, {"-1", "0"}},
         ""},
        {"non-sexed, loci file absent",
         {false, false, false, {}, "absent.txt"},
         "Cannot open file: absent.txt"},
        {"non-sexed, empty loci file",
         {false, false, false, {}, "empty.txt"},
         "No locus names in file empty.txt: the names of loci file must name at least one locus",
         true},
        {"sexed, 1001 iterations before the loci file name",
         {true, false, false, {}, "", "1001"},
         "1000 iterations maximum!"},
        {"sexed, 1000 iterations", {true, false, false, {}, "loci.txt", "1000"}, ""},
        {"sexed, no loci file name", {true, false, false, {}, ""}, "Names of loci file name is missing!"},
        {"sexed, negative collected estimate",
         {true, false, false, {"-2", "0", "0", "0"}},
         "Estimated numbers of parents must not be negative"},
        {"sexed, parental: the collected estimates are not used",
         {true, true, false, {"-2", "1", "x", "1"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulationFixture f;
        f.dir().write("empty.txt", "");
        f.confirm(c.entries);
        EXPECT_EQ(f.lastMessage(), c.message);
        const bool accepted = c.message.empty();
        EXPECT_EQ(std::filesystem::exists(LociScratchFileName), accepted);
        EXPECT_EQ(std::filesystem::is_directory("P"), accepted);
        EXPECT_EQ(f.main().firstForm() == nullptr, c.modeEnds);
        if (accepted) {
            EXPECT_EQ(f.chain(c.entries.sexed).shown().size(), 1u);
        }
    }
}

TEST(SimulationChain, ParentalProcedureDisablesTheCollectedEstimates) {
    SimulationFixture f;
    f.open(FirstFormEntries{});
    forms::ModeFirstForm& nonSexed = *f.main().firstForm();
    EXPECT_FALSE(nonSexed.checked("parental") || nonSexed.checked("preParental"));
    nonSexed.choose("parental");
    EXPECT_FALSE(nonSexed.field("pseudoCollected").enabled);
    nonSexed.choose("preParental");
    EXPECT_FALSE(nonSexed.checked("parental"));
    EXPECT_TRUE(nonSexed.field("pseudoCollected").enabled);
    nonSexed.requestClose();

    FirstFormEntries sexedEntries;
    sexedEntries.sexed = true;
    f.open(sexedEntries);
    forms::ModeFirstForm& sexed = *f.main().firstForm();
    sexed.choose("parental");
    for (const char* id : {"collectedMales", "collectedFemales"}) EXPECT_FALSE(sexed.field(id).enabled);
    for (const char* id : {"uncollectedMales", "uncollectedFemales"}) EXPECT_TRUE(sexed.field(id).enabled);
    sexed.choose("preParental");
    EXPECT_TRUE(sexed.field("collectedMales").enabled);
}

TEST(SimulationChain, TheFirstFormShowsTheEntriesOfTheModesLastOpening) {
    SimulationFixture f;
    f.open({false, true, false, {"4", "3"}, "loci.txt", "5"});
    f.main().firstForm()->requestClose();
    f.main().press("simulationNonSexed");
    const forms::ModeFirstForm& again = *f.main().firstForm();
    EXPECT_TRUE(again.checked("parental"));
    EXPECT_FALSE(again.field("pseudoCollected").enabled);
    EXPECT_EQ(again.text("uncollected"), "3");
    EXPECT_EQ(again.text("iterations"), "5");
}

// Checks of the file and pseudo-offspring forms: a file-content error hides the form, a missing name
// or a refused number keeps it open.
TEST(SimulationChain, FileAndPseudoOffspringChecks) {
    SimulationFixture f;
    f.dir().write("odd.txt", "P1 10010 200204 300302\n");
    f.confirm({false, true, false, {"0", "0"}});
    Chain c = f.chain(false);
    forms::Form& parental = *c.onlyShown();
    parental.press("ok");
    EXPECT_EQ(f.lastMessage(), "Parent file name is missing!");
    EXPECT_TRUE(parental.isShown());
    parental.edit("inputFile", "odd.txt");
    parental.press("ok");
    // The form's message, then where the fault is.
    EXPECT_EQ(f.lastMessage().substr(0, f.lastMessage().find('\n')),
              "Some parental loci are represented with an odd number of digits!");
    EXPECT_FALSE(parental.isShown());
    EXPECT_TRUE(c.first->isShown());

    // An empty parents file: no collected parent to allocate to, a file-content error.
    f.dir().write("none.txt", "");
    c.first->press("ok");
    parental.edit("inputFile", "none.txt");
    parental.press("ok");
    EXPECT_EQ(f.lastMessage(), "none.txt holds no parent");
    EXPECT_FALSE(parental.isShown());
    c.first->press("ok");
    parental.edit("inputFile", "parents.txt");
    parental.press("ok");
    ASSERT_TRUE(c.pseudoOffspring->isShown());

    struct Case {
        std::vector<std::string> boxes;  // count, five probabilities
        const char* message;
    };
    const Case cases[] = {
        {{"0", "0", "0", "1", "0", "0"}, "Number of pseudo-offspring must be at least 1"},
        {{"50001", "0", "0", "1", "0", "0"},
         "Number of pseudo-offspring must be at most 50000, the records a run holds"},
        {{"1.5", "0", "0", "1", "0", "0"}, "Please enter an integer."},
        {{"5", "0", "0", "0.89", "0", "0.11"}, "Focal allele must be between 0.9 and 1.0"},
        {{"5", "0.1", "-0.05", "0.95", "0", "0"}, "Probabilities must not be negative"},
        {{"5", "0", "0", "0.95", "0", "0"}, "Sum of probabilities must be 1"},
        {{"5", "0", "0", "0.95", "0", "a"}, "Please enter a number."},
    };
    for (const Case& k : cases) {
        c.pseudoOffspring->edit("pseudoOffspringCount", k.boxes[0]);
        for (int p = 0; p < 5; ++p) c.pseudoOffspring->edit(forms::ErrorModelIds[p], k.boxes[p + 1]);
        c.pseudoOffspring->press("ok");
        EXPECT_EQ(f.lastMessage(), k.message);
        EXPECT_TRUE(c.pseudoOffspring->isShown());
    }
    f.fillPseudoOffspring(*c.pseudoOffspring);
    c.pseudoOffspring->press("ok");
    EXPECT_TRUE(c.strategy->isShown());
}

TEST(SimulationChain, SexedSumMessage) {
    SimulationFixture f;
    f.walkToPseudoOffspring({true, true, false, {"0", "0", "0", "0"}});
    Chain c = f.chain(true);
    f.fillPseudoOffspring(*c.pseudoOffspring);
    c.pseudoOffspring->edit("pPlus2", "0.02");
    c.pseudoOffspring->press("ok");
    EXPECT_EQ(f.lastMessage(), "Sum of probabilities must be 1 !");
}

// A second confirmation (after Back) reuses the follow-on forms and their entries, and links the chain
// from the new values; the file names follow the new project.
TEST(SimulationChain, ConfirmingTheFirstFormTwice) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        SimulationFixture f;
        const Names zeros = sexed ? Names{"0", "0", "0", "0"} : Names{"0", "0"};
        f.confirm({sexed, true, false, zeros});
        Chain first = f.chain(sexed);
        forms::Form& parental = *first.onlyShown();
        SimulationFixture::fillFiles(parental);
        parental.press("back");
        f.main().firstForm()->edit(sexed ? "uncollectedFemales" : "uncollected", "2");
        f.main().firstForm()->press("ok");
        Chain second = f.chain(sexed);
        EXPECT_EQ(second.followOns, first.followOns);
        EXPECT_EQ(second.onlyShown(), &parental);
        EXPECT_EQ(parental.text(sexed ? "maleParentsFile" : "inputFile"), "parents.txt");
        parental.press("ok");
        EXPECT_EQ(second.onlyShown()->name(),
                  sexed ? sexedName("uncollected-females") : nonSexedName("uncollected"));
        EXPECT_EQ(second.onlyShown()->text("generatedFile"),
                  sexed ? "P/uncollected females.txt" : "P/uncollected parents.txt");
    }
}

TEST(SimulationChain, ClosingTheFirstFormHidesItsChain) {
    SimulationFixture f;
    Chain c = f.walkToStrategy({true, true, false, {"0", "0", "0", "0"}});
    c.strategy->choose("allSubsets");
    c.strategy->press("ok");
    c.first->requestClose();
    EXPECT_EQ(f.main().firstForm(), nullptr);
    EXPECT_TRUE(c.shown().empty());
    // Opening the other simulation mode neither shows nor creates this one's forms.
    f.confirm({false, true, false, {"0", "0"}});
    EXPECT_TRUE(c.shown().empty());
    EXPECT_EQ(f.chain(false).shown(), Names{nonSexedName("parental")});
}

// The service file tick follows the strategy (unticked for the subset strategies, whose traces can take
// gigabytes) until the user sets it; from then on it stays as the user left it.
TEST(SimulationChain, TheServiceFileTickStartsUntickedForTheSubsetStrategies) {
    for (bool sexed : {false, true}) {
        SCOPED_TRACE(sexed ? "sexed" : "non-sexed");
        SimulationFixture f;
        Chain c = f.walkToStrategy({sexed, true, false, sexed ? Names{"0", "0", "0", "0"} : Names{"0", "0"}});
        EXPECT_TRUE(c.strategy->checked("serviceFile"));
        const std::pair<const char*, bool> choices[] = {{"minimalSubsets", false},
                                                        {"yourChoice", true},
                                                        {"allSubsets", false},
                                                        {"cumulativeSequence", true}};
        for (const auto& [choice, ticked] : choices) {
            c.strategy->choose(choice);
            EXPECT_EQ(c.strategy->checked("serviceFile"), ticked) << choice;
        }
        c.strategy->choose("allSubsets");
        c.strategy->setTick("serviceFile", true);
        c.strategy->choose("yourChoice");
        c.strategy->choose("minimalSubsets");
        EXPECT_TRUE(c.strategy->checked("serviceFile"));
    }
}

// What the chain hands to the engine, and what happens when the output form starts it: the values
// of each form as it was confirmed, the scratch file deleted, the mode ended.
TEST(SimulationChain, TheOutputFormHandsTheConfirmedChainToTheEngine) {
    {
        SimulationFixture f;
        ASSERT_EQ(setenv(SeedVariable, "12345", 1), 0);
        Chain c = f.walkToStrategy({false, true, false, {"7", "2"}});
        unsetenv(SeedVariable);
        c.strategy->choose("allSubsets");
        c.strategy->edit("startSize", "2");
        c.strategy->setTick("serviceFile", false);
        c.strategy->press("ok");
        c.outputFiles->setTick(forms::keepPartialId(1), false);
        EXPECT_EQ(c.outputFiles->text(forms::partialFileId(1)), "P/Iterations - results_1collpar.xls");
        EXPECT_EQ(c.outputFiles->text("summaryFile"), "P/Summary.xls");
        c.strategy->choose("yourChoice");  // after its OK: the confirmed strategy counts
        ASSERT_TRUE(std::filesystem::exists(LociScratchFileName));

        c.outputFiles->press("ok");
        EXPECT_FALSE(std::filesystem::exists(LociScratchFileName));
        EXPECT_EQ(f.main().firstForm(), nullptr);
        EXPECT_TRUE(c.shown().empty());
        const Names expectedEnd = {"hide output-files-simulation-non-sexed",
                                   "busy simulation-setup-non-sexed: SIMULATIONS: NON-SEXED"};
        EXPECT_NE(
            std::search(f.platform.log.begin(), f.platform.log.end(), expectedEnd.begin(), expectedEnd.end()),
            f.platform.log.end());

        // The first form is kept until the next opening.
        const auto& form = dynamic_cast<const forms::NonSexedSimulationSetupForm&>(*c.first);
        const NonSexedSimulationSettings s = form.settings();
        EXPECT_TRUE(s.parental);
        EXPECT_EQ(s.uncollectedEstimate, 2);
        EXPECT_EQ(s.locusNames, (Names{"A", "B", "C"}));
        EXPECT_EQ(s.parentsFile, "parents.txt");
        EXPECT_EQ(s.uncollectedSampleFile, "parents.txt");
        EXPECT_EQ(s.offspringCount, 10);
        EXPECT_EQ(s.pFocal, 0.98);
        EXPECT_EQ(s.pPlus2, 0.002);
        EXPECT_EQ(s.maxOffsetTolerance, 2);
        EXPECT_EQ(s.strategy, LociStrategy::AllSubsets);
        EXPECT_EQ(s.startSize, 2);
        EXPECT_EQ(s.criterion, 0.98);
        EXPECT_FALSE(s.writeServiceFile);
        EXPECT_TRUE(s.keepTwoCollected);
        EXPECT_FALSE(s.keepOneCollected);
        EXPECT_EQ(s.paths.uncollectedParents, "P/uncollected parents.txt");
        EXPECT_EQ(s.seed, 12345u);
    }
    {
        SimulationFixture f;
        Chain c = f.walkToStrategy({true, false, false, {"4", "3", "4.5", "0"}});
        c.strategy->choose("yourChoice");
        c.strategy->press("ok");
        c.choice->setTick(forms::slotTickId(1), true);
        c.choice->press("ok");
        c.outputFiles->setTick(forms::keepPartialId(3), false);
        c.outputFiles->press("ok");
        const auto& form = dynamic_cast<const forms::SexedSimulationSetupForm&>(*c.first);
        const SexedSimulationSettings s = form.settings();
        EXPECT_EQ(s.procedure, SexedProcedure::PreParental);
        EXPECT_EQ(s.maleSampleFile, "parents.txt");
        EXPECT_EQ(s.uncollectedMaleSampleFile, "parents.txt");
        EXPECT_EQ(s.uncollectedFemaleSampleFile, "");
        EXPECT_EQ(s.estCollectedFemales, 4.5);
        EXPECT_EQ(s.strategy, LociStrategy::YourChoice);
        EXPECT_FALSE(s.loci.allLoci);
        EXPECT_TRUE(s.loci.lociChecked[1]);
        EXPECT_FALSE(s.loci.lociChecked[0]);
        EXPECT_EQ(s.keepPartial, (std::array<bool, 4>{true, true, true, false}));
        EXPECT_EQ(s.paths.pseudoCollectedFemales, "P/pseudo-collected females.txt");
    }
}

TEST(DecimalBoxes, ReadFiniteDecimalNumbersOnly) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.98", 0.98},
        {" 12 ", 12.0},
        {"+2.5", 2.5},
        {"-0.5", -0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e-3", 0.001},
        {"2E2", 200.0},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(forms::parseDecimalField(text), value) << text;
}

TEST(SimulationProgress, LociSetIterationAndTimeLeft) {
    forms::SimulationProgressText choice(LociStrategy::YourChoice);
    EXPECT_EQ(choice.line(1, 1, 0, 10), "Iteration 0 of 10");
    EXPECT_EQ(choice.line(1, 1, 5, 10).rfind("Iteration 5 of 10, about ", 0), 0u);
    EXPECT_EQ(choice.permille(), 500);
    forms::SimulationProgressText subsets(LociStrategy::AllSubsets);
    EXPECT_EQ(subsets.line(3, 1023, 2, 10).rfind("Subset 3 of 1023, iteration 2 of 10", 0), 0u);
    // 2^50 subsets: the count is exact and the forecast stays readable.
    const std::string huge = subsets.line(2, 1125899906842624ULL, 1, 1);
    EXPECT_EQ(huge.rfind("Subset 2 of 1125899906842624, iteration 1 of 1", 0), 0u) << huge;
    EXPECT_EQ(subsets.permille(), 0);
    forms::SimulationProgressText sequence(LociStrategy::CumulativeSequence);
    EXPECT_EQ(sequence.line(2, 4, 0, 3).rfind("Step 2 of 4, iteration 0 of 3", 0), 0u);
}

}  // namespace
}  // namespace kivra::test
