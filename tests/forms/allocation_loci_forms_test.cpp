// The choice of loci and cumulative sequence forms of an allocation, and the main form, driven through a
// recording platform: what their ticks and indices do and what OK says.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allocation/loci_choice.h"
#include "allocation_form_lines.h"
#include "forms_fixture.h"
#include "input/form_checks.h"

namespace kivra::test {
namespace {

using forms::sequenceIndexId;
using forms::slotNameId;
using forms::slotTickId;

TEST(ScreenFlowChoice, NoLocusChosenKeepsTheChoiceOpen) {
    FormsFixture f;
    f.reachChoice();
    f.platform.log.clear();
    f.choice().press("ok");  // nothing ticked, "All loci" clear: the form's starting state
    EXPECT_EQ(f.platform.log, Log{line("message", ChoiceName, ": Please choose at least one locus.")});
    EXPECT_TRUE(f.choice().isShown());
    EXPECT_FALSE(std::filesystem::exists(f.dir().path() / "P" / "Max like pairs.txt"));

    f.choice().setTick(slotTickId(2), true);
    f.choice().press("ok");
    EXPECT_EQ(f.platform.log.back(), completed());
}

TEST(ScreenFlowChoice, SlotsBeyondTheLociOfTheFileAreDisabled) {
    FormsFixture f;
    f.reachChoice();
    for (int k = 0; k < MaxLoci; ++k) {
        EXPECT_EQ(f.choice().field(slotTickId(k)).enabled, k < 3) << k;
        EXPECT_EQ(f.choice().field(slotNameId(k)).enabled, k < 3) << k;
    }
    f.choice().setTick(slotTickId(3), true);
    EXPECT_FALSE(f.choice().checked(slotTickId(3)));
}

TEST(ScreenFlowFill, FiftyLociFillEverySlotOfBothForms) {
    FormsFixture f;
    std::string loci, parents, offspring;
    for (int l = 0; l < MaxLoci; ++l) loci += "L" + std::to_string(l) + "\n";
    for (const char* id : {"P1", "P2"}) {
        parents += id;
        for (int l = 0; l < MaxLoci; ++l) parents += id[1] == '1' ? " 100102" : " 104106";
        parents += "\n";
    }
    offspring = "O1";
    for (int l = 0; l < MaxLoci; ++l) offspring += " 100104";
    f.dir().write("loci.txt", loci);
    f.dir().write("parents.txt", parents);
    f.dir().write("offspring.txt", offspring + "\n");
    f.reachChoice();
    ASSERT_TRUE(f.choice().isShown());
    for (int k = 0; k < MaxLoci; ++k) {
        EXPECT_EQ(f.choice().text(slotNameId(k)), "L" + std::to_string(k));
        EXPECT_EQ(f.sequence().text(forms::sequenceLocusId(k)), "L" + std::to_string(k));
        EXPECT_EQ(f.sequence().text(sequenceIndexId(k)), std::to_string(k + 1));
    }
    EXPECT_EQ(f.sequence().sequenceLocusCount(), MaxLoci);
}

// Ticks of the choice form, in order, and what the slot ticks and "All loci" look like after them.
struct TickCase {
    const char* name;
    std::vector<std::pair<const char*, bool>> ticks;
    bool slotTicksVisible;
    bool allLociEnabled;
};

const TickCase tickCases[] = {
    {"AtCreation", {}, true, true},
    {"AllLociHidesTheSlotTicks", {{"allLoci", true}}, false, true},
    {"UntickingAllLociShowsThemAgain", {{"allLoci", true}, {"allLoci", false}}, true, true},
    {"CumulativeHidesThemAndDisablesAllLoci", {{"cumulativeSequence", true}}, false, false},
    {"UntickingCumulativeRestores",
     {{"cumulativeSequence", true}, {"cumulativeSequence", false}},
     true,
     true},
    {"AllLociStaysDecisiveAfterCumulative",
     {{"allLoci", true}, {"cumulativeSequence", true}, {"cumulativeSequence", false}},
     false,
     true},
    {"DisabledAllLociCannotBeTicked", {{"cumulativeSequence", true}, {"allLoci", true}}, false, false},
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class ChoiceTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(ChoiceTicks, SlotTicksAndAllLoci) {
    FormsFixture f;
    f.reachChoice();
    for (const auto& [id, value] : GetParam().ticks) f.choice().setTick(id, value);
    for (int k = 0; k < MaxLoci; ++k)
        EXPECT_EQ(f.choice().field(slotTickId(k)).visible, GetParam().slotTicksVisible);
    EXPECT_EQ(f.choice().field("allLoci").enabled, GetParam().allLociEnabled);
    if (std::string(GetParam().name) == "DisabledAllLociCannotBeTicked") {
        EXPECT_FALSE(f.choice().checked("allLoci"));
    }
}

INSTANTIATE_TEST_SUITE_P(Allocation, ChoiceTicks, ::testing::ValuesIn(tickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Indices typed on the Cumulative Sequence form of a three-locus run, and what OK says.
struct SequenceCase {
    const char* name;
    std::vector<std::string> indices;
    const char* message;  // empty: accepted, the run starts
};

const SequenceCase sequenceCases[] = {
    {"Permutation", {"3", "1", "2"}, ""},
    {"RepeatsKeepingTheSum", {"2", "2", "2"}, ""},
    {"Zero", {"1", "2", "0"}, SequenceZeroMessage},
    {"BeyondTheLocusCount", {"1", "2", "4"}, SequenceTooFarMessage},
    {"WrongSum", {"1", "1", "3"}, SequenceSumMessage},
    {"NotAnInteger", {"1", "x", "3"}, IntegerFieldMessage},
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class SequenceMessages : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceMessages, OkChecksTheIndices) {
    FormsFixture f;
    f.reachChoice();
    f.choice().setTick("cumulativeSequence", true);
    f.choice().press("ok");
    for (std::size_t k = 0; k < GetParam().indices.size(); ++k)
        f.sequence().edit(sequenceIndexId(static_cast<int>(k)), GetParam().indices[k]);
    f.platform.log.clear();
    f.sequence().press("ok");
    const std::string message = GetParam().message;
    if (message.empty()) {
        EXPECT_EQ(f.platform.log.front(), line("hide", SequenceName));
        EXPECT_EQ(f.platform.log.back(), completed());
    } else {
        EXPECT_EQ(f.platform.log, Log{line("message", SequenceName, ": " + message)});
        EXPECT_TRUE(f.sequence().isShown());
    }
}

INSTANTIATE_TEST_SUITE_P(Allocation, SequenceMessages, ::testing::ValuesIn(sequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainForm, AboutIsInTheSystemMenuAndClosingEndsTheProgram) {
    FormsFixture f;
    ASSERT_EQ(f.main().systemMenu().size(), 3u);
    EXPECT_EQ(f.main().systemMenu()[0].label, "");  // separator
    f.main().runMenuCommand(f.main().systemMenu()[1].command);
    f.main().press("allocationNonSexed");  // under the About form: no input
    f.main().aboutForm().press("ok");
    f.main().requestClose();
    EXPECT_EQ(f.platform.log, (Log{"showModal about over main", "endModal about", "hide main", "quit"}));
}

TEST(MainForm, OpenResultsShowsTheResultsOfTheChosenFolder) {
    FormsFixture f;
    const std::string& openResults = f.main().systemMenu()[2].command;
    EXPECT_EQ(f.main().systemMenu()[2].label, "Open results...");
    f.dir().write("run/Allocation results.xls", "SEXED ALLOCATION RESULTS\r\n");
    f.platform.folderAnswers = {std::nullopt, f.dir().file("run"), f.dir().file("nothing")};
    f.main().runMenuCommand(openResults);  // cancelled
    f.main().runMenuCommand(openResults);
    f.main().runMenuCommand(openResults);
    EXPECT_EQ(f.platform.resultsShown,
              std::vector<std::string>{f.dir().file("run") + " " +
                                       std::to_string(static_cast<int>(Mode::AllocationSexed))});
    EXPECT_EQ(f.platform.log,
              Log{"message main: This folder holds no results of KIVRA: " + f.dir().file("nothing")});
}

TEST(MainForm, CtrlQQuits) {
    FormsFixture f;
    ASSERT_EQ(f.main().keyCommands().size(), 1u);
    EXPECT_EQ(f.main().keyCommands()[0].keys, "Ctrl+Q");
    f.main().runMenuCommand(f.main().keyCommands()[0].command);
    EXPECT_EQ(f.platform.log, (Log{"hide main", "quit"}));
}

}  // namespace
}  // namespace kivra::test
