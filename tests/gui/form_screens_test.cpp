// Every form of the four modes opened in its window, its texts checked against the form and a
// picture of it saved under screenshots/ in the build folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <future>
#include <new>
#include <optional>

#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/main_form.h"
#include "forms/simulation_forms.h"
#include "gui_test_support.h"

namespace kivra::test {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString shotPath(const std::string& name) {
    QDir().mkpath(KIVRA_SCREENSHOT_DIR);
    return QString(KIVRA_SCREENSHOT_DIR) + "/" + qs(name) + ".png";
}

bool saveShot(QWidget* window, const std::string& name) {
    QApplication::processEvents();
    return window->grab().save(shotPath(name));
}

// The window shows the form's title and, for every field, its label or text in the widget made for it.
void expectRendered(gui::QtPlatform& p, const forms::Form& form) {
    gui::FormWindow* w = p.windowOf(form);
    ASSERT_NE(w, nullptr) << form.name();
    EXPECT_TRUE(w->isVisible()) << form.name();
    EXPECT_EQ(w->windowTitle(), qs(form.title()));
    for (const forms::Field& f : form.fields()) {
        QWidget* shown = w->widgetOf(f.id);
        ASSERT_NE(shown, nullptr) << form.name() << " " << f.id;
        using K = forms::FieldKind;
        if (f.kind == K::Heading || f.kind == K::Label) {
            EXPECT_EQ(qobject_cast<QLabel*>(shown)->text(), qs(f.label)) << f.id;
        } else if (f.kind == K::Button || f.kind == K::Tick || f.kind == K::Radio) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(shown)->text(), qs(f.label)) << f.id;
            EXPECT_EQ(shown->isEnabled(), f.enabled) << f.id;
            if (f.kind != K::Button) {
                EXPECT_EQ(qobject_cast<QAbstractButton*>(shown)->isChecked(), f.checked) << f.id;
            }
        } else if (f.kind == K::Text || f.kind == K::Integer || f.kind == K::Decimal || f.kind == K::Path) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(shown)->text(), qs(f.text)) << f.id;
            if (!f.label.empty()) {
                auto* label = w->findChild<QLabel*>(qs("label:" + f.id));
                ASSERT_NE(label, nullptr) << f.id;
                EXPECT_EQ(label->text(), qs(f.label));
            }
        }
        EXPECT_EQ(shown->toolTip(), qs(f.toolTip)) << f.id;
    }
}

void renderAndSave(gui::QtPlatform& p, const forms::Form& form, const std::string& name = "") {
    expectRendered(p, form);
    EXPECT_TRUE(saveShot(p.windowOf(form), name.empty() ? form.name() : name)) << form.name();
}

void walkAllocationMode(gui::QtPlatform& p, forms::MainForm& main, bool sexed) {
    type(p, main, "projectName", sexed ? "Sexed demo" : "Demo");
    click(p, main, sexed ? "allocationSexed" : "allocationNonSexed");
    forms::AllocationSetupForm* setup = main.setupForm();
    ASSERT_NE(setup, nullptr);
    if (sexed) {
        type(p, *setup, "maleParentsFile", "sexed/males.txt");
        type(p, *setup, "femaleParentsFile", "sexed/females.txt");
        type(p, *setup, "offspringFile", "sexed/offspring.txt");
        type(p, *setup, "lociFile", "sexed/loci.txt");
    } else {
        type(p, *setup, "parentsFile", "nonsexed/parents.txt");
        type(p, *setup, "offspringFile", "nonsexed/offspring.txt");
        type(p, *setup, "lociFile", "nonsexed/loci.txt");
    }
    renderAndSave(p, *setup);

    click(p, *setup, "ok");
    forms::ChoiceOfLociForm& choice = *main.allocationForms().choice(sexed);
    EXPECT_EQ(widget(p, choice, forms::slotNameId(0))->property("text").toString(), "Tm263");
    renderAndSave(p, choice);
    // Ten loci: ten live slots, the others disabled.
    for (int k = 0; k < MaxLoci; ++k) click(p, choice, forms::slotTickId(k));
    for (int k = 0; k < MaxLoci; ++k) EXPECT_EQ(choice.choice().lociChecked[k], k < 10) << k;
    for (int k = 0; k < MaxLoci; ++k) EXPECT_EQ(widget(p, choice, forms::slotTickId(k))->isEnabled(), k < 10);
    for (int k = 0; k < MaxLoci; ++k) click(p, choice, forms::slotTickId(k));
    EXPECT_EQ(choice.choice().lociChecked, decltype(choice.choice().lociChecked){});

    click(p, choice, "cumulativeSequence");
    EXPECT_TRUE(widget(p, choice, forms::slotTickId(0))->isHidden());
    EXPECT_FALSE(widget(p, choice, "allLoci")->isEnabled());
    click(p, choice, "ok");
    forms::CumulativeSequenceForm& sequence = *main.allocationForms().sequence(sexed);
    renderAndSave(p, sequence);

    click(p, *setup, forms::HelpButtonId);
    ASSERT_NE(p.helpWindow(), nullptr);
    EXPECT_TRUE(saveShot(p.helpWindow(), std::string("help-") + setup->name()));
    p.helpWindow()->close();

    click(p, sequence, "back");
    click(p, choice, "cumulativeSequence");
    click(p, choice, "back");
    EXPECT_FALSE(p.windowOf(choice)->isVisible());
    p.windowOf(*setup)->close();  // the window's close command ends the mode
    EXPECT_EQ(main.setupForm(), nullptr);
}

TEST(FormScreens, EveryFormOfTheAllocationModes) {
    ExampleFolder folder;
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    app.start();
    renderAndSave(p, app.credits());
    click(p, app.credits(), "ok");

    forms::MainForm& main = app.mainForm();
    type(p, main, "projectName", "Demo");
    renderAndSave(p, main);
    EXPECT_EQ(p.windowOf(main)->windowTitle(), "  KIVRA 1.0");
    auto* about = p.windowOf(main)->findChild<QAction*>("menu:about");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(p.windowOf(main)->actions().contains(about));  // in the window's context menu
    about->trigger();
    renderAndSave(p, main.aboutForm());
    click(p, main.aboutForm(), "ok");

    walkAllocationMode(p, main, false);
    walkAllocationMode(p, main, true);

    EXPECT_TRUE(messages.texts.empty());
}

// Walks a simulation chain through its windows, picturing every form on the way: parental procedure
// with uncollected parents, then the pre-parental form after Back.
void walkSimulationMode(gui::QtPlatform& p, forms::MainForm& main, bool sexed) {
    const std::string folder = sexed ? "sexed/" : "nonsexed/";
    type(p, main, "projectName", sexed ? "Sexed simulation" : "Simulation");
    click(p, main, sexed ? "simulationSexed" : "simulationNonSexed");
    forms::ModeFirstForm* first = main.firstForm();
    ASSERT_NE(first, nullptr);
    click(p, *first, "parental");
    for (const char* id : {"uncollected", "uncollectedMales", "uncollectedFemales"})
        if (first->has(id)) type(p, *first, id, "20");
    type(p, *first, "lociFile", folder + "loci.txt");
    type(p, *first, "iterations", "10");
    renderAndSave(p, *first);
    EXPECT_FALSE(widget(p, *first, sexed ? "collectedMales" : "pseudoCollected")->isEnabled());
    click(p, *first, "ok");

    const std::string parents = folder + (sexed ? "males.txt" : "parents.txt");
    std::vector<forms::Form*> fileForms;
    if (sexed) {
        forms::SexedSimulationForms& c = main.sexedSimulationForms();
        type(p, *c.parental, "maleParentsFile", folder + "males.txt");
        type(p, *c.parental, "femaleParentsFile", folder + "females.txt");
        fileForms = {c.parental.get(), c.uncollectedMales.get(), c.uncollectedFemales.get()};
    } else {
        fileForms = {main.nonSexedSimulationForms().parental.get(),
                     main.nonSexedSimulationForms().uncollected.get()};
    }
    for (forms::Form* f : fileForms) {
        if (f->has("inputFile")) type(p, *f, "inputFile", parents);
        renderAndSave(p, *f);
        click(p, *f, "ok");
    }

    forms::ChainForm& pseudo = sexed ? *main.sexedSimulationForms().pseudoOffspring
                                     : *main.nonSexedSimulationForms().pseudoOffspring;
    type(p, pseudo, "pseudoOffspringCount", "100");
    const char* const probabilities[] = {"0.002", "0.008", "0.980", "0.008", "0.002"};
    for (int k = 0; k < 5; ++k) type(p, pseudo, forms::ErrorModelIds[k], probabilities[k]);
    renderAndSave(p, pseudo);
    click(p, pseudo, "ok");

    forms::StrategyForm& strategy =
        sexed ? *main.sexedSimulationForms().strategy : *main.nonSexedSimulationForms().strategy;
    click(p, strategy, "minimalSubsets");
    EXPECT_TRUE(widget(p, strategy, "criterion")->isVisible());
    renderAndSave(p, strategy);
    click(p, strategy, "cumulativeSequence");
    EXPECT_FALSE(widget(p, strategy, "criterion")->isVisible());
    click(p, strategy, "ok");
    forms::CumulativeSequenceForm& sequence =
        sexed ? *main.sexedSimulationForms().sequence : *main.nonSexedSimulationForms().sequence;
    renderAndSave(p, sequence);
    click(p, sequence, "back");
    click(p, strategy, "yourChoice");
    click(p, strategy, "ok");
    forms::ChoiceOfLociForm& choice =
        sexed ? *main.sexedSimulationForms().choice : *main.nonSexedSimulationForms().choice;
    EXPECT_EQ(widget(p, choice, "cumulativeSequence"), nullptr);
    click(p, choice, "allLoci");
    renderAndSave(p, choice);
    click(p, choice, "ok");
    forms::ChainForm& outputs =
        sexed ? *main.sexedSimulationForms().outputFiles : *main.nonSexedSimulationForms().outputFiles;
    renderAndSave(p, outputs);

    click(p, outputs, "back");
    click(p, strategy, "back");
    click(p, *first, "preParental");
    click(p, *first, "ok");
    forms::Form& preParental =
        sexed ? *main.sexedSimulationForms().preParental : *main.nonSexedSimulationForms().preParental;
    renderAndSave(p, preParental);

    click(p, *first, forms::HelpButtonId);
    ASSERT_NE(p.helpWindow(), nullptr);
    EXPECT_TRUE(saveShot(p.helpWindow(), std::string("help-") + first->name()));
    p.helpWindow()->close();
    p.windowOf(*first)->close();
    EXPECT_EQ(main.firstForm(), nullptr);
    EXPECT_FALSE(p.windowOf(preParental)->isVisible());
}

TEST(FormScreens, EveryFormOfTheSimulationModes) {
    ExampleFolder folder;
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    app.start();
    click(p, app.credits(), "ok");
    walkSimulationMode(p, app.mainForm(), false);
    walkSimulationMode(p, app.mainForm(), true);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// The names of the widgets Tab visits in a window, from its focused widget round to it again.
std::vector<std::string> tabStops(QWidget* window) {
    std::vector<std::string> names;
    QWidget* first = window->focusWidget();
    if (!first) return names;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
            w->window() == window)
            names.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

TEST(FormScreens, FocusStartsAtTheFirstFieldAndTabFollowsTheRows) {
    ExampleFolder folder;
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    forms::AllocationSetupForm* setup = openFilledNonSexedSetup(p, app, "Demo");
    ASSERT_NE(setup, nullptr);
    forms::MainForm& main = app.mainForm();
    EXPECT_EQ(p.windowOf(main)->focusWidget()->objectName(), "projectName");

    gui::FormWindow* setupWindow = p.windowOf(*setup);
    p.show(*setup);  // shown again: the first field takes the focus again
    EXPECT_EQ(setupWindow->focusWidget()->objectName(), "parentsFile");
    EXPECT_EQ(tabStops(setupWindow),
              (std::vector<std::string>{
                  "parentsFile", "browse:parentsFile", "offspringFile", "browse:offspringFile", "lociFile",
                  "browse:lociFile", "maxOffsetTolerance", "confidenceSource", "browse:confidenceSource",
                  "keepResultsText", "keepSpreadsheet", "keepMatrices", "writePedigreeTable", "help", "ok"}));

    click(p, *setup, "ok");
    forms::ChoiceOfLociForm& choice = *main.allocationForms().choice(false);
    gui::FormWindow* choiceWindow = p.windowOf(choice);
    EXPECT_EQ(choiceWindow->focusWidget()->objectName(), "allLoci");
    std::vector<std::string> expected{"allLoci", "cumulativeSequence"};
    for (int k = 0; k < 10; ++k) expected.push_back(forms::slotTickId(k));  // one live slot a row
    for (const char* button : {"back", "help", "ok"}) expected.push_back(button);
    EXPECT_EQ(tabStops(choiceWindow), expected);

    bool quitKey = false;
    for (auto* shortcut : p.windowOf(main)->findChildren<QShortcut*>())
        quitKey = quitKey || shortcut->key() == QKeySequence("Ctrl+Q");
    EXPECT_TRUE(quitKey);
    EXPECT_TRUE(messages.texts.empty());
}

// Clicks as the window system delivers them, so that modality applies.
void clickInWindow(QWidget* target) {
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
    QApplication::processEvents();
}

TEST(FormScreens, TheModalSetupFormBlocksTheMainFormButNotItsFollowOnForms) {
    ExampleFolder folder;
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    forms::AllocationSetupForm* setup = openFilledNonSexedSetup(p, app, "Demo");
    ASSERT_NE(setup, nullptr);
    forms::MainForm& main = app.mainForm();
    clickInWindow(widget(p, *setup, "ok"));
    forms::ChoiceOfLociForm& choice = *main.allocationForms().choice(false);
    ASSERT_TRUE(p.windowOf(choice)->isVisible());

    clickInWindow(widget(p, choice, "allLoci"));
    EXPECT_TRUE(choice.checked("allLoci"));
    clickInWindow(widget(p, main, "allocationSexed"));
    EXPECT_EQ(main.setupForm(), setup);
    EXPECT_TRUE(messages.texts.empty());
}

TEST(FormScreens, BusyIndicatorShowsProgressAndBlocksTheForms) {
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    app.start();
    click(p, app.credits(), "ok");

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    forms::BusyTask task;
    task.caption = "ALLOCATION : NON-SEXED";
    task.work = [released](const forms::BusyReport& report) {
        report("No Error pass: offspring 120 / 240", 120, 240);
        released.wait();
    };
    task.finished = [&finished](const Status& failure) { finished = failure.ok(); };
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    task.cancel = cancel;
    p.runBusy(app.mainForm(), std::move(task));

    ASSERT_NE(p.busyWindow(), nullptr);
    auto* line = p.busyWindow()->findChild<QLabel*>("progressLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->text() == "No Error pass: offspring 120 / 240"; }, 5000));
    EXPECT_TRUE(p.busy());
    click(p, app.mainForm(), "allocationNonSexed");  // no form takes input meanwhile
    EXPECT_EQ(app.mainForm().setupForm(), nullptr);
    EXPECT_TRUE(saveShot(p.busyWindow(), "busy"));
    auto* cancelButton = p.busyWindow()->findChild<QPushButton*>("cancel");
    ASSERT_NE(cancelButton, nullptr);
    cancelButton->click();
    EXPECT_TRUE(cancel->load());
    EXPECT_EQ(line->text(), "Cancelling...");
    EXPECT_FALSE(cancelButton->isEnabled());

    release.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_FALSE(p.busy());
    EXPECT_TRUE(messages.texts.empty());
}

// Work that runs out of memory on its thread ends the busy task with that failure: the program goes on
// and the forms take input again.
TEST(FormScreens, BusyWorkThatRunsOutOfMemoryEndsWithTheFailure) {
    MessageBoxAnswerer messages;
    gui::QtPlatform p;
    forms::Application app(p);
    app.start();
    click(p, app.credits(), "ok");

    std::optional<Status> ended;
    forms::BusyTask task;
    task.caption = "ALLOCATION : NON-SEXED";
    task.work = [](const forms::BusyReport&) { throw std::bad_alloc(); };
    task.finished = [&ended](const Status& failure) { ended = failure; };
    p.runBusy(app.mainForm(), std::move(task));

    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 5000));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->message(), NotEnoughMemoryToRunMessage);
    EXPECT_FALSE(p.busy());
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace kivra::test
