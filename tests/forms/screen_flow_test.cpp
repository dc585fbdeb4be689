// The screen flow of the allocation modes, driven through a recording platform: what is shown,
// hidden, ended and said, in order.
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

// Stands in a scenario's expected log for the final message of a completed run (whose folder is known
// only when the scenario runs).
const char* const CompletedLine = "<completed>";

const char* const OfferedFiles = " [Genotype files (*.txt *.dat *.csv)] [All files (*)]";

struct Scenario {
    const char* name;
    std::function<void(FormsFixture&)> steps;  // may check state on the way
    Log expected;                              // the platform's log, from the opening of the mode on
};

const Scenario scenarios[] = {
    {"EmptyProjectNameOpensNothingUntilANameIsTyped",
     [](FormsFixture& f) {
         f.main().press("allocationNonSexed");
         EXPECT_EQ(f.main().setupForm(), nullptr);
         f.open();
     },
     {"message main: Please enter name of project!", line("showModal", SetupName, " over main")}},

    {"NameOfBlanksIsAProjectFolder",
     [](FormsFixture& f) {
         f.reachChoice(false, "  ");
         EXPECT_EQ(f.setup().text("resultsTextFile"), "  /Max like pairs.txt");
         EXPECT_TRUE(std::filesystem::is_directory(f.dir().path() / "  "));
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName)}},

    {"ConfirmingTwiceShowsTheSameChoiceForm",
     [](FormsFixture& f) {
         f.reachChoice();
         const forms::ChoiceOfLociForm* first = &f.choice();
         f.setup().press("ok");
         EXPECT_EQ(&f.choice(), first);
         EXPECT_EQ(f.choice().text(slotNameId(2)), "C");
         EXPECT_EQ(f.choice().text(slotNameId(3)), "");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("show", ChoiceName)}},

    {"ClosingTheSetupFormHidesItsFollowOnForms",
     [](FormsFixture& f) {
         f.reachChoice();
         f.choice().setTick("cumulativeSequence", true);
         f.choice().press("ok");
         f.setup().requestClose();
         EXPECT_EQ(f.main().setupForm(), nullptr);
         EXPECT_FALSE(f.choice().isShown());
         EXPECT_FALSE(f.sequence().isShown());
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("show", SequenceName),
      line("hide", ChoiceName), line("hide", SequenceName), line("endModal", SetupName)}},

    {"BackFromTheChoiceReturnsToTheSetupForm",
     [](FormsFixture& f) {
         f.reachChoice();
         f.choice().press("back");
         EXPECT_TRUE(f.setup().isShown());
         f.setup().press("ok");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("hide", ChoiceName),
      line("show", ChoiceName)}},

    {"BackFromTheSequenceReturnsToTheChoiceKeepingIndices",
     [](FormsFixture& f) {
         f.reachChoice();
         f.choice().setTick("cumulativeSequence", true);
         f.choice().press("ok");
         f.sequence().edit(sequenceIndexId(0), "3");
         f.sequence().press("back");
         EXPECT_TRUE(f.choice().isShown());
         f.choice().press("ok");
         EXPECT_EQ(f.sequence().text(sequenceIndexId(0)), "3");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("show", SequenceName),
      line("hide", SequenceName), line("show", SequenceName)}},

    {"BrowseCancelKeepsTheDisplayedPathForTheConfirmation",
     [](FormsFixture& f) {
         f.open();
         f.fillFiles();
         f.platform.fileAnswers = {std::nullopt, f.dir().file("offspring.txt")};
         f.setup().browse("parentsFile");
         EXPECT_EQ(f.setup().text("parentsFile"), "parents.txt");
         f.setup().browse("offspringFile");
         EXPECT_EQ(f.setup().text("offspringFile"), f.dir().file("offspring.txt"));
         f.setup().press("ok");
     },
     {line("showModal", SetupName, " over main"), line("chooseFile", SetupName, OfferedFiles),
      line("chooseFile", SetupName, OfferedFiles), line("show", ChoiceName)}},

    {"AFieldLeftEmptyKeepsTheFormOpen",
     [](FormsFixture& f) {
         f.open();
         f.fillFiles();
         f.setup().edit("offspringFile", "");
         f.setup().press("ok");
         EXPECT_TRUE(f.setup().isShown());
     },
     {line("showModal", SetupName, " over main"),
      line("message", SetupName, ": Offspring file name is missing!")}},

    {"AFileThatCannotBeOpenedKeepsTheFormOpen",
     [](FormsFixture& f) {
         f.open();
         f.fillFiles();
         f.setup().edit("parentsFile", "absent.txt");
         f.setup().press("ok");
         EXPECT_TRUE(f.setup().isShown());
     },
     {line("showModal", SetupName, " over main"),
      line("message", SetupName, ": Cannot open file: absent.txt")}},

    {"AToleranceThatIsNotAnIntegerKeepsTheFormOpen",
     [](FormsFixture& f) {
         f.open();
         f.fillFiles();
         f.setup().edit("maxOffsetTolerance", "2.5");
         f.setup().press("ok");
         f.setup().edit("maxOffsetTolerance", "-1");
         f.setup().press("ok");
         EXPECT_TRUE(f.setup().isShown());
     },
     {line("showModal", SetupName, " over main"), line("message", SetupName, ": Please enter an integer."),
      line("message", SetupName, ": Enter a positive number")}},

    {"AFileContentErrorEndsTheModeAfterItsMessage",
     [](FormsFixture& f) {
         f.dir().write("odd.txt", "O1 10010 200202 300304\n");
         f.open();
         f.fillFiles();
         f.setup().edit("offspringFile", "odd.txt");
         f.setup().press("ok");
         EXPECT_EQ(f.main().setupForm(), nullptr);
         EXPECT_EQ(f.main().allocationForms().choice(false), nullptr);  // no follow-on form yet
     },
     {line("showModal", SetupName, " over main"),
      line("message", SetupName,
           ": Some offspring loci are represented with an odd number of digits!\n"
           "In file odd.txt, record O1, locus A (line 1): 10010 has an odd number of digits"),
      line("endModal", SetupName)}},

    {"TheEngineEndHidesTheChainEndsTheModeThenTells",
     [](FormsFixture& f) {
         f.reachChoice();
         f.platform.holdBusy = true;
         f.choice().setTick("allLoci", true);
         f.choice().press("ok");
         // While the engine runs no form takes input.
         f.setup().requestClose();
         f.choice().press("ok");
         f.main().press("allocationSexed");
         f.platform.finishBusy();
         EXPECT_EQ(f.main().setupForm(), nullptr);
         ASSERT_FALSE(f.platform.progress.empty());
         EXPECT_EQ(f.platform.progress.front(), "No Error pass: offspring 0 / 3");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName),
      line("busy", SetupName, ": ALLOCATION : NON-SEXED"), line("hide", ChoiceName),
      line("endModal", SetupName), CompletedLine}},

    {"AnAcceptedSequenceHidesItsFormAndRuns",
     [](FormsFixture& f) {
         f.reachChoice();
         f.choice().setTick("cumulativeSequence", true);
         f.choice().press("ok");
         f.sequence().press("ok");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("show", SequenceName),
      line("hide", SequenceName), line("busy", SetupName, ": ALLOCATION : NON-SEXED"),
      line("hide", ChoiceName), line("endModal", SetupName), CompletedLine}},

    {"EachModeHasItsOwnFollowOnForms",
     [](FormsFixture& f) {
         f.reachChoice();
         EXPECT_EQ(f.main().allocationForms().choice(true), nullptr);
         f.setup().requestClose();
         f.reachChoice(true);
         EXPECT_FALSE(f.choice(false).isShown());
         EXPECT_EQ(f.choice(true).title(), "ALLOCATION : SEXED");
     },
     {line("showModal", SetupName, " over main"), line("show", ChoiceName), line("hide", ChoiceName),
      line("endModal", SetupName), "showModal allocation-setup-sexed over main",
      "show choice-of-loci-allocation-sexed"}},
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ScreenFlow : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScreenFlow, Scenario) {
    FormsFixture f;
    GetParam().steps(f);
    Log expected = GetParam().expected;
    for (std::string& entry : expected)
        if (entry == CompletedLine) entry = completed();
    EXPECT_EQ(f.platform.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Allocation, ScreenFlow, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFlowReopen, SetupAndChoiceKeepTheirEntriesForTheProgramRun) {
    FormsFixture f;
    f.reachChoice(false, "First");
    f.setup().edit("maxOffsetTolerance", "5");
    f.setup().setTick("keepMatrices", false);
    f.choice().setTick(slotTickId(1), true);
    f.choice().setTick("cumulativeSequence", true);
    f.choice().press("ok");
    f.sequence().edit(sequenceIndexId(0), "3");
    f.sequence().edit(sequenceIndexId(5), "7");  // beyond the run's loci
    f.setup().requestClose();

    f.open(false, "Second");
    const forms::AllocationSetupForm& setup = f.setup();
    EXPECT_EQ(setup.text("parentsFile"), "parents.txt");
    EXPECT_EQ(setup.text("offspringFile"), "offspring.txt");
    EXPECT_EQ(setup.text("lociFile"), "loci.txt");
    EXPECT_EQ(setup.text("maxOffsetTolerance"), "5");
    EXPECT_FALSE(setup.checked("keepMatrices"));
    EXPECT_TRUE(setup.checked("keepResultsText"));
    EXPECT_EQ(setup.text("resultsTextFile"), "Second/Max like pairs.txt");
    EXPECT_EQ(setup.text("matricesFile"), "Second/Transmision matrices.xls");
    EXPECT_FALSE(f.choice().isShown());

    f.setup().press("ok");
    EXPECT_TRUE(f.choice().isShown());
    EXPECT_TRUE(f.choice().checked(slotTickId(1)));
    EXPECT_TRUE(f.choice().checked("cumulativeSequence"));
    EXPECT_EQ(f.choice().setupForm(), &f.setup());
    EXPECT_EQ(f.sequence().setupForm(), &f.setup());
    EXPECT_EQ(f.sequence().text(sequenceIndexId(0)), "1");  // the run's slots start in file order again
    EXPECT_EQ(f.sequence().text(sequenceIndexId(5)), "7");

    // The other mode has entries of its own.
    f.setup().requestClose();
    f.open(true, "Third");
    EXPECT_EQ(f.setup().text("maleParentsFile"), "");
    EXPECT_EQ(f.setup().text("maxOffsetTolerance"), "2");
}

TEST(ScreenFlowReopen, AFileContentErrorKeepsWhatWasTyped) {
    FormsFixture f;
    f.dir().write("odd.txt", "O1 10010 200202 300304\n");
    f.open();
    f.fillFiles();
    f.setup().edit("offspringFile", "odd.txt");
    f.setup().edit("maxOffsetTolerance", "3");
    f.setup().press("ok");
    ASSERT_EQ(f.main().setupForm(), nullptr);
    f.open();
    EXPECT_EQ(f.setup().text("parentsFile"), "parents.txt");
    EXPECT_EQ(f.setup().text("offspringFile"), "odd.txt");
    EXPECT_EQ(f.setup().text("maxOffsetTolerance"), "3");
}

TEST(ScreenFlowEnd, TakingTheOfferOpensTheResultsFolder) {
    FormsFixture f;
    f.platform.takeOffer = true;
    f.reachChoice();
    f.choice().setTick("allLoci", true);
    f.choice().press("ok");
    ASSERT_GE(f.platform.log.size(), 2u);
    EXPECT_EQ(f.platform.log[f.platform.log.size() - 2], completed());
    EXPECT_EQ(f.platform.log.back(), "openFolder " + (std::filesystem::current_path() / "P").string());
}

TEST(ScreenFlowEnd, TheFinalMessageCarriesTheWarningsAboutTheInput) {
    FormsFixture f;
    f.dir().write("parents.txt", std::string(ParentsText) + "P2 100104 200202 302306\n");
    f.dir().write("offspring.txt", "");
    f.reachChoice();
    f.choice().setTick("allLoci", true);
    f.choice().press("ok");
    EXPECT_EQ(
        f.platform.log.back(),
        line("message", SetupName,
             ": Calculations completed!\n\n"
             "Warning: in file parents.txt an identifier stands for more than one record: P2 (2 times)\n\n"
             "Warning: offspring file offspring.txt holds no record: there is no offspring to allocate\n\n"
             "The results are in the folder " +
                 (std::filesystem::current_path() / "P").string() + " [Open folder]"));
}

// The files of a folder with their contents.
std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    return files;
}

TEST(ScreenFlowEnd, TheSteppingWarningSaysWhereItsFileIs) {
    FormsFixture f;
    f.dir().write("loci.txt", "L1\nL2\n");
    f.dir().write("parents.txt", "P1 150153 200202\nP2 153157 200204\nP3 150157 202204\n");
    f.dir().write("offspring.txt", "O1 150153 200202\nO2 153157 202204\n");
    f.reachChoice();
    f.choice().setTick("allLoci", true);
    f.choice().press("ok");
    EXPECT_EQ(
        f.platform.log.back(),
        line("message", SetupName,
             std::string(": ") + SteppingWarningMessage + "\n\nThe stepping error file is in the folder " +
                 (std::filesystem::current_path() / "P").string() + " [Open folder]"));
    EXPECT_TRUE(std::filesystem::exists(f.dir().path() / "P" / "Stepping error file.xls"));
}

TEST(ScreenFlowEnd, CancelStopsTheRunAndLeavesTheFilesOfTheEarlierRun) {
    for (const bool cumulative : {false, true}) {
        SCOPED_TRACE(cumulative ? "cumulative sequence" : "single run");
        FormsFixture f;
        const auto runWith = [&](int tolerance) {
            f.reachChoice();
            f.setup().edit("maxOffsetTolerance", std::to_string(tolerance));
            f.setup().press("ok");
            f.choice().setTick("cumulativeSequence", cumulative);
            f.choice().setTick("allLoci", !cumulative);
            f.choice().press("ok");
            if (cumulative) f.sequence().press("ok");
        };
        runWith(2);
        ASSERT_EQ(f.platform.log.back(), completed());
        const auto earlier = folderFiles(f.dir().path() / "P");
        ASSERT_FALSE(earlier.empty());

        f.platform.holdBusy = true;
        runWith(0);
        ASSERT_TRUE(f.platform.cancelBusy());
        f.platform.finishBusy();
        EXPECT_EQ(f.platform.log.back(),
                  line("message", SetupName, ": Calculations cancelled! No result file was written."));
        EXPECT_EQ(f.main().setupForm(), nullptr);
        EXPECT_EQ(folderFiles(f.dir().path() / "P"), earlier);
    }
}

}  // namespace
}  // namespace kivra::test
