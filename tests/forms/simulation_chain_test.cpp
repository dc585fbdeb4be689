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
#include "simulation_chain_fixture.h"

namespace kivra::test {
namespace {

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

}  // namespace
}  // namespace kivra::test
