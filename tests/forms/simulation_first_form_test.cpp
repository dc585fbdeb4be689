// The checks of the simulation chains, driven through a recording platform: what the first form, the
// file forms and the pseudo-offspring form say of their fields, and the numbers they read.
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
        {"non-sexed, neither the iterations nor an estimate a number: the last box is named",
         {false, false, false, {"x", "0"}, "loci.txt", "ten"},
         "Please enter a number."},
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
        {"sexed, neither the iterations nor an estimate a number: the first box is named",
         {true, false, false, {"x", "0", "0", "0"}, "loci.txt", "ten"},
         "Please enter an integer."},
        {"sexed, an estimate not a number",
         {true, false, false, {"0", "0", "x", "0"}},
         "Please enter a number."},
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
