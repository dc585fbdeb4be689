#include "forms/main_form.h"

#include "app/project.h"
#include "forms/help_text.h"
#include "forms/platform.h"
#include "forms/results_folder.h"

namespace kivra::forms {

CreditsForm::CreditsForm(Platform& platform, std::function<void()> dismissed)
    : Form(platform, "credits", ProductTitle), dismissed_(std::move(dismissed)) {
    Field picture = makeField(FieldKind::Picture, "picture", "", {"", 0, 0});
    picture.text = "pedigree";
    addField(std::move(picture));
    addField(makeField(FieldKind::Heading, "product", ProductTitle, {"", 1, 0}));
    addField(makeField(FieldKind::Label, "description", ProductDescription, {"", 2, 0}));
    addField(makeField(FieldKind::Label, "authors", "Written by the KIVRA developers", {"", 3, 0}));
    addGroup({"buttons", "", 4, 0, 1, 1, false, true});
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 0});
    ok.defaultButton = true;
    addField(std::move(ok));
}

std::string CreditsForm::helpText() const {
    return mainHelp();
}

void CreditsForm::onCommand(std::string_view id) {
    if (id == "ok") onClose();
}

void CreditsForm::onClose() {
    if (!isShown()) return;
    endModal();
    if (dismissed_) dismissed_();
}

AboutForm::AboutForm(Platform& platform) : Form(platform, "about", "About KIVRA") {
    Field picture = makeField(FieldKind::Picture, "picture", "", {"", 0, 0, 1});
    picture.text = "pedigree";
    addField(std::move(picture));
    addField(makeField(FieldKind::Heading, "product", ProductTitle, {"", 0, 1}));
    addGroup({"buttons", "", 1, 0, 1, 2, false, true});
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 0});
    ok.defaultButton = true;
    addField(std::move(ok));
}

std::string AboutForm::helpText() const {
    return mainHelp();
}

void AboutForm::onCommand(std::string_view id) {
    if (id == "ok") onClose();
}

void AboutForm::onClose() {
    endModal();
}

MainForm::MainForm(Platform& platform)
    : Form(platform, "main", std::string("  ") + ProductTitle),
      followOns_(platform),
      nonSexedForms_(platform),
      sexedForms_(platform),
      about_(platform) {
    addField(makeField(FieldKind::Heading, "heading", ProductTitle, {"", 0, 0, 2}));
    addField(makeField(FieldKind::Label, "description", ProductDescription, {"", 1, 0, 2}));
    addGroup({"project", "", 2, 0, 1, 2, false});
    Field name = makeField(FieldKind::Text, "projectName", "Name of project    ----->", {"project", 0, 0});
    name.width = 30;
    addField(std::move(name));

    addGroup({"allocation", "ALLOCATION", 3, 0});
    addGroup({"simulations", "SIMULATIONS", 3, 1});
    addField(makeField(FieldKind::Button, "allocationNonSexed", "NON-SEXED", {"allocation", 0, 0}));
    addField(makeField(FieldKind::Button, "allocationSexed", "SEXED", {"allocation", 0, 1}));
    addField(makeField(FieldKind::Button, "simulationNonSexed", "NON-SEXED", {"simulations", 0, 0}));
    addField(makeField(FieldKind::Button, "simulationSexed", "SEXED", {"simulations", 0, 1}));
    addGroup({"buttons", "", 4, 0, 1, 2, false, true});
    addHelpButton("buttons", 0, 0);

    addMenuEntry({"", ""});
    addMenuEntry({"About KIVRA...", "about"});
    addMenuEntry({"Open results...", "openResults"});
    addKeyCommand({"Ctrl+Q", "quit"});
    setClosesOnEscape(false);
}

MainForm::~MainForm() = default;

ModeFirstForm* MainForm::firstForm() const {
    return first_ && !first_->ended() ? first_.get() : nullptr;
}

AllocationSetupForm* MainForm::setupForm() const {
    return dynamic_cast<AllocationSetupForm*>(firstForm());
}

NonSexedSimulationSetupForm* MainForm::nonSexedSimulationForm() const {
    return dynamic_cast<NonSexedSimulationSetupForm*>(firstForm());
}

SexedSimulationSetupForm* MainForm::sexedSimulationForm() const {
    return dynamic_cast<SexedSimulationSetupForm*>(firstForm());
}

std::string MainForm::helpText() const {
    return mainHelp();
}

void MainForm::onCommand(std::string_view id) {
    if (id == "allocationNonSexed") openMode(Mode::AllocationNonSexed);
    if (id == "allocationSexed") openMode(Mode::AllocationSexed);
    if (id == "simulationNonSexed") openMode(Mode::SimulationNonSexed);
    if (id == "simulationSexed") openMode(Mode::SimulationSexed);
    if (id == "about") about_.showModal(this);
    if (id == "openResults") openResults();
    if (id == "quit") onClose();
}

void MainForm::onClose() {
    hide();
    platform().quit();
}

void MainForm::openMode(Mode mode) {
    if (firstForm()) return;  // a mode is open; the main form takes no input meanwhile
    ended_.reset();
    const std::string projectName = text("projectName");
    std::unique_ptr<ModeFirstForm> form;
    switch (mode) {
        case Mode::AllocationNonSexed:
        case Mode::AllocationSexed:
            form =
                std::make_unique<AllocationSetupForm>(platform(), mode == Mode::AllocationSexed, followOns_);
            break;
        case Mode::SimulationNonSexed:
            form = std::make_unique<NonSexedSimulationSetupForm>(platform(), nonSexedForms_);
            break;
        case Mode::SimulationSexed:
            form = std::make_unique<SexedSimulationSetupForm>(platform(), sexedForms_);
            break;
    }
    if (Status st = checkProjectName(projectName); !st) {
        platform().message(*this, st.message());
        return;  // the form is discarded unshown
    }
    form->open(projectName, [this](ModeFirstForm& f) { modeEnded(f); });
    first_ = std::move(form);
    first_->showModal(this);
}

void MainForm::openResults() {
    const std::optional<std::string> folder = platform().chooseFolder(*this);
    if (!folder) return;
    if (const std::optional<Mode> mode = resultsModeOf(*folder))
        platform().showResults(*folder, *mode);
    else
        platform().message(*this, NoResultsMessage + *folder);
}

void MainForm::modeEnded(ModeFirstForm& form) {
    // Called from inside the ending form: keep it alive until the next opening. Its ParentageData is
    // already gone, and its follow-on forms are hidden.
    if (first_.get() == &form) ended_ = std::move(first_);
}

Application::Application(Platform& platform)
    : main_(platform), credits_(platform, [this] { main_.show(); }) {}

void Application::start() {
    credits_.showModal(nullptr);
}

}  // namespace kivra::forms
