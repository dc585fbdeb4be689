// A whole non-sexed allocation of the example data driven through the windows, as a user would: the
// engine runs under the busy indicator, the mode ends with its message and the results are on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <filesystem>

#include "forms/choice_of_loci_form.h"
#include "forms/main_form.h"
#include "gui_test_support.h"

namespace kivra::test {
namespace {

TEST(AllocationThroughTheWindows, NonSexedExampleWithAllLoci) {
    ExampleFolder folder;
    MessageBoxAnswerer messages;
    std::string offered;
    messages.onBox = [&offered](QMessageBox& box) {
        if (auto* action = box.findChild<QPushButton*>("offeredAction"))
            offered = action->text().toStdString();
        QDir().mkpath(KIVRA_SCREENSHOT_DIR);
        box.grab().save(QString(KIVRA_SCREENSHOT_DIR) + "/final-message.png");
    };
    gui::QtPlatform p;
    forms::Application app(p);
    forms::AllocationSetupForm* setup = openFilledNonSexedSetup(p, app, "run");
    ASSERT_NE(setup, nullptr);
    forms::MainForm& main = app.mainForm();
    click(p, *setup, "ok");
    forms::ChoiceOfLociForm& choice = *main.allocationForms().choice(false);
    ASSERT_TRUE(p.windowOf(choice)->isVisible());
    click(p, choice, "allLoci");
    click(p, choice, "ok");

    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.texts.empty(); }, 60000));
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Calculations completed!\n\nThe results are in the folder " +
                                       (std::filesystem::current_path() / "run").string()});
    EXPECT_EQ(offered, "Open folder");
    EXPECT_FALSE(p.busy());
    EXPECT_EQ(main.setupForm(), nullptr);
    EXPECT_FALSE(p.windowOf(choice)->isVisible());
    for (const char* file : {"Max like pairs.txt", "Allocation results.xls", "Transmision matrices.xls"})
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "run" / file)) << file;
    // The results window of the run is open beside the main form.
    ASSERT_NE(p.resultsWindow(), nullptr);
    EXPECT_TRUE(p.resultsWindow()->isVisible());
    p.resultsWindow()->close();
    // The main form is active again: the next opening works.
    click(p, main, "allocationNonSexed");
    EXPECT_NE(main.setupForm(), nullptr);
}

}  // namespace
}  // namespace kivra::test
