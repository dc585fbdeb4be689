#include "forms/sexed_simulation_forms.h"

#include "app/run_description.h"
#include "app/simulation_start.h"
#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/help_text.h"
#include "forms/platform.h"
#include "forms/simulation_form_builders.h"
#include "forms/simulation_forms.h"
#include "model/project_lock.h"

namespace kivra::forms {
namespace {

const std::vector<PartialRow> PartialRows = {
    {"(Pseudo) collected male + (pseudo)collected female", "w = pm x pf"},
    {"(Pseudo) collected male + uncollected female", "w = pm x (1-pf)"},
    {"Uncollected male + (pseudo) collected female", "w = (1-pm) x pf"},
    {"Uncollected male + uncollected female", "w = (1-pm) (1-pf)"},
};

constexpr int PathWidth = 40;

std::unique_ptr<ChainForm> makeParentalForm(Platform& platform, const std::string& help) {
    auto form = std::make_unique<ChainForm>(platform, "parental-simulation-sexed",
                                            "SIMULATION : SEXED : PARENTAL", help);
    form->addFrame({"files", "", 0, 0});
    form->addBox(FieldKind::Path, "maleParentsFile", "Collected male parents file", {"files", 0, 0}, "",
                 PathWidth);
    form->addBox(FieldKind::Path, "femaleParentsFile", "Collected female parents file", {"files", 1, 0}, "",
                 PathWidth);
    form->addButtons("<-----Back", 1);
    return form;
}

// Two groups, "Male" and "Female": the sample file under its two-line label and the generated file.
std::unique_ptr<ChainForm> makePreParentalForm(Platform& platform, const std::string& help) {
    auto form = std::make_unique<ChainForm>(platform, "pre-parental-simulation-sexed",
                                            "SIMULATION : SEXED : PRE-PARENTAL", help);
    form->addHeading("GENERATION OF PSEUDO-COLLECTED MALE AND FEMALE PARENTS", {"", 0, 0});
    const struct {
        const char* group;
        const char* title;
        const char* sample;
        const char* sampleLabel;
        const char* generated;
        const char* generatedLabel;
    } sexes[] = {
        {"male", "Male", "maleSampleFile", "sample file to generate male parents", "pseudoCollectedMalesFile",
         "Pseudo-collected male parents file"},
        {"female", "Female", "femaleSampleFile", "sample file to generate female parents",
         "pseudoCollectedFemalesFile", "Pseudo-collected female parents file"},
    };
    int row = 1;
    for (const auto& s : sexes) {
        form->addFrame({s.group, s.title, row++, 0});
        form->addLabel(std::string(s.group) + "SampleHeading", "Allelic frequencies representative",
                       {s.group, 0, 0});
        form->addBox(FieldKind::Path, s.sample, s.sampleLabel, {s.group, 1, 0}, "", PathWidth);
        form->addReadOnlyPath(s.generated, s.generatedLabel, {s.group, 2, 0});
        form->addLabel(std::string(s.group) + "Note", "(renewed at each generation)", {s.group, 3, 1});
    }
    form->addButtons("<-----Back", row);
    return form;
}

}  // namespace

SexedSimulationForms::SexedSimulationForms(Platform& platform) : platform_(platform) {}
SexedSimulationForms::~SexedSimulationForms() = default;

void SexedSimulationForms::create() {
    if (created()) return;
    const std::string help = simulationHelp(true);
    strategy = std::make_unique<StrategyForm>(platform_, true, help);
    preParental = makePreParentalForm(platform_, help);
    parental = makeParentalForm(platform_, help);
    uncollectedMales = makeOneFileForm(
        platform_,
        {"uncollected-males-simulation-sexed", "SIMULATION : SEXED", "GENERATION OF UNCOLLECTED MALE PARENTS",
         "Allelic frequencies representative sample file", "Uncollected male parents file",
         "(renewed at each iteration)", "<-----Back"},
        help);
    uncollectedFemales = makeOneFileForm(
        platform_,
        {"uncollected-females-simulation-sexed", "SIMULATIONS : SEXED",
         "GENERATION OF UNCOLLECTED FEMALE PARENTS", "Allelic frequencies representative sample file",
         "Uncollected female parents file", "(renewed at each iteration)", "<-----Back"},
        help);
    pseudoOffspring = makePseudoOffspringForm(platform_, true, help);
    pseudoOffspring->setCheck(
        [form = pseudoOffspring.get()] { return checkPseudoOffspringFields(*form, true); });
    choice = std::make_unique<ChoiceOfLociForm>(platform_, Mode::SimulationSexed);
    outputFiles = makeOutputFilesForm(platform_, true, PartialRows, help);
    sequence = std::make_unique<CumulativeSequenceForm>(platform_, Mode::SimulationSexed);
}

void SexedSimulationForms::hideAll() {
    if (!created()) return;
    for (Form* f : std::initializer_list<Form*>{
             parental.get(), preParental.get(), uncollectedMales.get(), uncollectedFemales.get(),
             pseudoOffspring.get(), strategy.get(), choice.get(), sequence.get(), outputFiles.get()})
        f->hide();
}

SexedSimulationSetupForm::SexedSimulationSetupForm(Platform& platform, SexedSimulationForms& forms)
    : ModeFirstForm(platform, "simulation-setup-sexed", "SIMULATIONS : SEXED", Mode::SimulationSexed),
      forms_(forms) {
    addGroup({"procedure", "Choice of procedure", 0, 0});
    Field pre = makeField(FieldKind::Radio, "preParental",
                          "Pre-parental procedure (pseudo-collected parents)", {"procedure", 0, 0});
    pre.choiceGroup = "procedure";
    addField(std::move(pre));
    Field parental = makeField(FieldKind::Radio, "parental", "Parental procedure (real collected parents)",
                               {"procedure", 1, 0});
    parental.choiceGroup = "procedure";
    addField(std::move(parental));

    addGroup({"sizes", "", 1, 0});
    const struct {
        const char* id;
        const char* label;
    } estimates[] = {
        {"collectedMales", "Estimated number of (pseudo)collected male parents   -------------- >"},
        {"uncollectedMales", "Estimated number of uncollected male parents   ------------------------ >"},
        {"collectedFemales", "Estimated number of (pseudo)collected female parents   ----------- >"},
        {"uncollectedFemales", "Estimated number of uncollected female parents   --------------------- >"},
    };
    int row = 0;
    for (const auto& e : estimates) {
        Field f = makeField(FieldKind::Decimal, e.id, e.label, {"sizes", row++, 0});
        f.text = "0";
        f.width = 8;
        addField(std::move(f));
    }
    Field loci = makeField(FieldKind::Path, "lociFile", "Names of loci file", {"sizes", row++, 0});
    loci.width = 40;
    addField(std::move(loci));
    Field iterations =
        makeField(FieldKind::Integer, "iterations", "Number of iterations", {"sizes", row++, 0});
    iterations.text = "1";
    iterations.width = 8;
    addField(std::move(iterations));

    addGroup({"buttons", "", 2, 0, 1, 1, false, true});
    addHelpButton("buttons", 0, 0);
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 1});
    ok.defaultButton = true;
    addField(std::move(ok));
}

SexedSimulationSetupForm::~SexedSimulationSetupForm() = default;

std::string SexedSimulationSetupForm::helpText() const {
    return simulationHelp(true);
}

void SexedSimulationSetupForm::opened() {
    if (forms_.firstFormEntries) restore(*forms_.firstFormEntries);
    updateEstimateFields();
}

void SexedSimulationSetupForm::hideFollowOns() {
    forms_.firstFormEntries = entries();
    forms_.hideAll();
}

void SexedSimulationSetupForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
}

void SexedSimulationSetupForm::onTicked(std::string_view) {
    updateEstimateFields();
}

void SexedSimulationSetupForm::updateEstimateFields() {
    const bool enabled = !checked("parental");
    mutableField("collectedMales").enabled = enabled;
    mutableField("collectedFemales").enabled = enabled;
}

void SexedSimulationSetupForm::confirm() {
    if (ended()) return;
    SexedFirstForm f;
    f.parental = checked("parental");
    f.lociFile = text("lociFile");
    const Result<int> iterations = readInteger(*this, "iterations");
    double* const values[] = {&f.collectedMales, &f.uncollectedMales, &f.collectedFemales,
                              &f.uncollectedFemales};
    const char* const ids[] = {"collectedMales", "uncollectedMales", "collectedFemales",
                               "uncollectedFemales"};
    // The first box that holds no number is named.
    Status refused = iterations ? Status() : Status(iterations.failure());
    for (int k = 0; k < 4 && refused; ++k) {
        // The collected estimates are not used (and cannot be edited) in the parental procedure.
        const bool collected = k % 2 == 0;
        const Result<double> value = f.parental && collected
                                         ? Result<double>(parseDecimalField(text(ids[k])).value_or(0))
                                         : readDecimal(*this, ids[k]);
        if (value)
            *values[k] = value.value();
        else
            refused = value.failure();
    }
    if (!refused) {
        platform().message(*this, refused.message());
        return;
    }
    f.iterations = iterations.value();

    if (const Status check = checkSexedFirstForm(f); !check) {
        if (showRefusal(check)) end();
        return;
    }
    if (Status st = confirmSimulationFirstForm(projectName(), f.lociFile, *mutableData()); !st) {
        platform().message(*this, st.message());
        end();
        return;
    }
    confirmed_ = f;
    locusNames_.assign(data()->locusNames.begin(), data()->locusNames.begin() + data()->locusCount);
    forms_.create();
    linkChain();
    forms_.choice->fill(*data());
    forms_.sequence->fill(*data(), Mode::SimulationSexed);
}

void SexedSimulationSetupForm::linkChain() {
    SexedSimulationForms& c = forms_;
    const SexedSimulationPaths paths = sexedSimulationPaths(projectName());
    c.preParental->setFieldText("pseudoCollectedMalesFile", paths.pseudoCollectedMales);
    c.preParental->setFieldText("pseudoCollectedFemalesFile", paths.pseudoCollectedFemales);
    c.uncollectedMales->setFieldText("generatedFile", paths.uncollectedMales);
    c.uncollectedFemales->setFieldText("generatedFile", paths.uncollectedFemales);
    c.pseudoOffspring->setFieldText("pseudoOffspringFile", paths.pseudoOffspring);
    c.pseudoOffspring->setFieldText("matricesFile", paths.transmissionMatrices);
    c.outputFiles->setFieldText("summaryFile", paths.summary);
    c.outputFiles->setFieldText("globalFile", paths.globalResults);
    for (int k = 0; k < 4; ++k) c.outputFiles->setFieldText(partialFileId(k), paths.partial[k]);

    ChainForm* fileForm = confirmed_.parental ? c.parental.get() : c.preParental.get();
    std::vector<FileStep> steps;
    if (confirmed_.parental)
        steps.push_back({fileForm, [form = fileForm] {
                             return checkSexedParentalForm(form->text("maleParentsFile"),
                                                           form->text("femaleParentsFile"),
                                                           scratchLocusCount());
                         }});
    else
        steps.push_back({fileForm, [form = fileForm] {
                             return checkSexedPreParentalForm(form->text("maleSampleFile"),
                                                              form->text("femaleSampleFile"),
                                                              scratchLocusCount());
                         }});
    if (confirmed_.uncollectedMales != 0)
        steps.push_back({c.uncollectedMales.get(), [form = c.uncollectedMales.get()] {
                             return checkUncollectedMalesForm(form->text("inputFile"), scratchLocusCount());
                         }});
    if (confirmed_.uncollectedFemales != 0)
        steps.push_back({c.uncollectedFemales.get(), [form = c.uncollectedFemales.get()] {
                             return checkUncollectedFemalesForm(form->text("inputFile"), scratchLocusCount());
                         }});
    linkFileForms(steps, *c.pseudoOffspring, [this] {
        return checkSexedParentTotals(confirmed_, forms_.parental->text("maleParentsFile"),
                                      forms_.parental->text("femaleParentsFile"), scratchLocusCount());
    });
    c.pseudoOffspring->setNext(c.strategy.get());
    c.strategy->setBack(nullptr);
    c.strategy->setDestinations(c.choice.get(), c.sequence.get(), c.outputFiles.get());
    c.choice->setSimulationLinks(c.pseudoOffspring.get(), c.outputFiles.get());
    c.sequence->setNextForm(c.outputFiles.get());
    c.outputFiles->setBack(c.strategy.get());
    c.outputFiles->setAccepted([this] {
        forms_.outputFiles->hide();
        runEngine();
    });
    fileForm->show();
}

SexedSimulationSettings SexedSimulationSetupForm::settings() const {
    const SexedSimulationForms& c = forms_;
    SexedSimulationSettings s;
    s.procedure = confirmed_.parental ? SexedProcedure::Parental : SexedProcedure::PreParental;
    s.maleParentsFile = c.parental->confirmedText("maleParentsFile");
    s.femaleParentsFile = c.parental->confirmedText("femaleParentsFile");
    s.maleSampleFile = c.preParental->confirmedText("maleSampleFile");
    s.femaleSampleFile = c.preParental->confirmedText("femaleSampleFile");
    s.uncollectedMaleSampleFile = c.uncollectedMales->confirmedText("inputFile");
    s.uncollectedFemaleSampleFile = c.uncollectedFemales->confirmedText("inputFile");
    s.lociFile = confirmed_.lociFile;
    s.locusNames = locusNames_;
    s.estCollectedMales = confirmed_.collectedMales;
    s.estUncollectedMales = confirmed_.uncollectedMales;
    s.estCollectedFemales = confirmed_.collectedFemales;
    s.estUncollectedFemales = confirmed_.uncollectedFemales;
    s.iterations = confirmed_.iterations;

    s.pseudoOffspringCount = confirmedInteger(*c.pseudoOffspring, "pseudoOffspringCount");
    const ErrorModelEntry e = confirmedErrorModel(*c.pseudoOffspring);
    s.pMinus2 = e.pMinus2;
    s.pMinus1 = e.pMinus1;
    s.pFocal = e.pFocal;
    s.pPlus1 = e.pPlus1;
    s.pPlus2 = e.pPlus2;
    s.maxOffsetTolerance = confirmedInteger(*c.pseudoOffspring, "maxOffsetTolerance");
    s.keepTransmission = c.pseudoOffspring->confirmedChecked("keepMatrices");
    for (int k = 0; k < 4; ++k) s.keepPartial[k] = c.outputFiles->confirmedChecked(keepPartialId(k));

    const std::optional<LociStrategy> strategy = c.strategy->confirmedStrategy();
    s.strategy = strategy.value_or(LociStrategy::YourChoice);
    s.criterion = confirmedDecimal(*c.strategy, "criterion");
    s.startSize = confirmedInteger(*c.strategy, "startSize");
    s.loci = c.choice->choice();
    s.loci.cumulativeSequence = strategy == LociStrategy::CumulativeSequence;
    s.loci.sequenceIndices = c.sequence->confirmedIndices();
    s.writeServiceFile = c.strategy->confirmedChecked("serviceFile");
    s.paths = sexedSimulationPaths(projectName());
    return s;
}

void SexedSimulationSetupForm::runEngine() {
    if (ended()) return;
    SexedSimulationSettings s = settings();
    // The sexed random source is seeded when its engine starts.
    s.seed = simulationSeed();
    auto lock = lockProjectForRun(forms_.outputFiles.get());
    if (!lock) return;
    s.record = RunRecord();
    describeRun(s, s.record);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    s.cancel = cancel;
    auto outcome = std::make_shared<SimulationOutcome>();
    BusyTask task;
    task.caption = title();
    task.cancel = cancel;
    task.work = [s, outcome](const BusyReport& report) mutable {
        SimulationProgressText progress(s.strategy);
        s.progress = [&](const SimulationProgress& p) {
            const std::string line = progress.line(p.subset, p.subsetTotal, p.iteration, p.iterationTotal);
            report(line, progress.permille(), 1000);
        };
        *outcome = startSexedSimulation(s);
    };
    task.finished = [this, outcome, lock, seed = s.seed](const Status& failure) {
        lock->release();
        if (!failure) *outcome = {RunResult::Failed, failure.message()};
        end([this, outcome, seed] { showSimulationEnd(platform(), *this, *outcome, projectName(), seed); });
    };
    platform().runBusy(*this, std::move(task));
}

}  // namespace kivra::forms
