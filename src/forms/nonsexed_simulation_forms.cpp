#include "forms/nonsexed_simulation_forms.h"

#include "app/run_description.h"
#include "app/simulation_checks.h"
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
    {"Two (2) (pseudo) collected parents", "w = p x p"},
    {"One (1) (pseudo) collected parent", "w = 2 x p x (1-p)"},
    {"Zero (0) (pseudo) collected parent", "w = (1-p) x (1-p)"},
};

}  // namespace

NonSexedSimulationForms::NonSexedSimulationForms(Platform& platform) : platform_(platform) {}
NonSexedSimulationForms::~NonSexedSimulationForms() = default;

void NonSexedSimulationForms::create() {
    if (created()) return;
    const std::string help = simulationHelp(false);
    parental = makeOneFileForm(platform_,
                               {"parental-simulation-non-sexed", "SIMULATION : NON-SEXED : PARENTAL", "",
                                "Collected parents file", "", "", "<-----Back"},
                               help);
    preParental = makeOneFileForm(
        platform_,
        {"pre-parental-simulation-non-sexed", "SIMULATION : NON-SEXED : PRE-PARENTAL",
         "GENERATION OF PSEUDO-COLLECTED PARENTS",
         "Allelic frequencies representative sample file to generate parents",
         "Pseudo-collected parents file", "(contents renewed at each generation)", "<------Back"},
        help);
    uncollected = makeOneFileForm(
        platform_,
        {"uncollected-simulation-non-sexed", "SIMULATIONS : NON-SEXED", "GENERATION OF UNCOLLECTED PARENTS",
         "Allelic frequencies representative sample file", "Uncollected parents file",
         "(contents renewed at each iteration)", "<------Back"},
        help);
    pseudoOffspring = makePseudoOffspringForm(platform_, false, help);
    pseudoOffspring->setCheck(
        [form = pseudoOffspring.get()] { return checkPseudoOffspringFields(*form, false); });
    strategy = std::make_unique<StrategyForm>(platform_, false, help);
    choice = std::make_unique<ChoiceOfLociForm>(platform_, Mode::SimulationNonSexed);
    sequence = std::make_unique<CumulativeSequenceForm>(platform_, Mode::SimulationNonSexed);
    outputFiles = makeOutputFilesForm(platform_, false, PartialRows, help);
}

void NonSexedSimulationForms::hideAll() {
    if (!created()) return;
    for (Form* f : std::initializer_list<Form*>{parental.get(), preParental.get(), uncollected.get(),
                                                pseudoOffspring.get(), strategy.get(), choice.get(),
                                                sequence.get(), outputFiles.get()})
        f->hide();
}

NonSexedSimulationSetupForm::NonSexedSimulationSetupForm(Platform& platform, NonSexedSimulationForms& forms)
    : ModeFirstForm(platform, "simulation-setup-non-sexed", "SIMULATIONS: NON-SEXED",
                    Mode::SimulationNonSexed),
      forms_(forms) {
    addGroup({"procedure", "Choice of procedure", 0, 0});
    Field pre = makeField(FieldKind::Radio, "preParental",
                          "pre-parental procedure (pseudo-collected parents)", {"procedure", 0, 0});
    pre.choiceGroup = "procedure";
    addField(std::move(pre));
    Field parental = makeField(FieldKind::Radio, "parental", "parental procedure (real collected parents)",
                               {"procedure", 1, 0});
    parental.choiceGroup = "procedure";
    addField(std::move(parental));

    addGroup({"sizes", "", 1, 0});
    const struct {
        const char* id;
        const char* label;
    } estimates[] = {
        {"pseudoCollected", "Estimated number of pseudo-collected parents   ---------------------->"},
        {"uncollected", "Estimated number of uncollected parents   ------------------------------->"},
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

NonSexedSimulationSetupForm::~NonSexedSimulationSetupForm() = default;

std::string NonSexedSimulationSetupForm::helpText() const {
    return simulationHelp(false);
}

void NonSexedSimulationSetupForm::opened() {
    if (forms_.firstFormEntries) restore(*forms_.firstFormEntries);
    updateEstimateFields();
}

void NonSexedSimulationSetupForm::hideFollowOns() {
    forms_.firstFormEntries = entries();
    forms_.hideAll();
}

void NonSexedSimulationSetupForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
}

void NonSexedSimulationSetupForm::onTicked(std::string_view) {
    updateEstimateFields();
}

void NonSexedSimulationSetupForm::updateEstimateFields() {
    mutableField("pseudoCollected").enabled = !checked("parental");
}

void NonSexedSimulationSetupForm::confirm() {
    if (ended()) return;
    NonSexedFirstForm f;
    f.parental = checked("parental");
    f.lociFile = text("lociFile");
    const Result<int> iterations = readInteger(*this, "iterations");
    const Result<double> uncollected = readDecimal(*this, "uncollected");
    // The pseudo-collected estimate is not used (and cannot be edited) in the parental procedure.
    const Result<double> pseudoCollected =
        f.parental ? Result<double>(parseDecimalField(text("pseudoCollected")).value_or(0))
                   : readDecimal(*this, "pseudoCollected");
    // Of the boxes that hold no number, the last is named.
    for (const std::string* refused :
         {&pseudoCollected.message(), &uncollected.message(), &iterations.message()})
        if (!refused->empty()) {
            platform().message(*this, *refused);
            return;
        }
    f.iterations = iterations.value();
    f.uncollected = uncollected.value();
    f.pseudoCollected = pseudoCollected.value();

    if (const Status check = checkNonSexedFirstForm(f); !check) {
        if (showRefusal(check)) end();
        return;
    }
    if (Status st = confirmSimulationFirstForm(projectName(), f.lociFile, *mutableData()); !st) {
        platform().message(*this, st.message());
        end();
        return;
    }
    seed_ = simulationSeed();
    confirmed_ = f;
    locusNames_.assign(data()->locusNames.begin(), data()->locusNames.begin() + data()->locusCount);
    forms_.create();
    linkChain();
    forms_.choice->fill(*data());
    forms_.sequence->fill(*data(), Mode::SimulationNonSexed);
}

void NonSexedSimulationSetupForm::linkChain() {
    NonSexedSimulationForms& c = forms_;
    const NonSexedSimulationPaths paths = nonSexedSimulationPaths(projectName());
    c.preParental->setFieldText("generatedFile", paths.pseudoCollectedParents);
    c.uncollected->setFieldText("generatedFile", paths.uncollectedParents);
    c.pseudoOffspring->setFieldText("pseudoOffspringFile", paths.pseudoOffspring);
    c.pseudoOffspring->setFieldText("matricesFile", paths.matrices);
    c.outputFiles->setFieldText("summaryFile", paths.summary);
    c.outputFiles->setFieldText("globalFile", paths.globalResults);
    const std::string partial[] = {paths.partialTwoCollected, paths.partialOneCollected,
                                   paths.partialNoCollected};
    for (int k = 0; k < 3; ++k) c.outputFiles->setFieldText(partialFileId(k), partial[k]);

    ChainForm* fileForm = confirmed_.parental ? c.parental.get() : c.preParental.get();
    std::vector<FileStep> steps = {{fileForm, [this, fileForm] {
                                        const std::string& file = fileForm->text("inputFile");
                                        return confirmed_.parental
                                                   ? checkNonSexedParentalForm(file, scratchLocusCount())
                                                   : checkNonSexedPreParentalForm(file, scratchLocusCount());
                                    }}};
    if (confirmed_.uncollected != 0)
        steps.push_back({c.uncollected.get(), [form = c.uncollected.get()] {
                             return checkNonSexedUncollectedForm(form->text("inputFile"),
                                                                 scratchLocusCount());
                         }});
    linkFileForms(steps, *c.pseudoOffspring, [this] {
        return checkNonSexedParentTotals(confirmed_, forms_.parental->text("inputFile"), scratchLocusCount());
    });
    c.pseudoOffspring->setNext(c.strategy.get());
    c.strategy->setBack(nullptr);
    c.strategy->setDestinations(c.choice.get(), c.sequence.get(), c.outputFiles.get());
    c.choice->setSimulationLinks(c.strategy.get(), c.outputFiles.get());
    c.sequence->setNextForm(c.outputFiles.get());
    c.outputFiles->setBack(c.strategy.get());
    c.outputFiles->setAccepted([this] {
        forms_.outputFiles->hide();
        runEngine();
    });
    fileForm->show();
}

NonSexedSimulationSettings NonSexedSimulationSetupForm::settings() const {
    const NonSexedSimulationForms& c = forms_;
    NonSexedSimulationSettings s;
    s.parental = confirmed_.parental;
    s.pseudoCollectedEstimate = confirmed_.pseudoCollected;
    s.uncollectedEstimate = confirmed_.uncollected;
    s.lociFile = confirmed_.lociFile;
    s.locusNames = locusNames_;
    s.iterations = confirmed_.iterations;
    s.parentsFile = c.parental->confirmedText("inputFile");
    s.pseudoCollectedSampleFile = c.preParental->confirmedText("inputFile");
    s.uncollectedSampleFile = c.uncollected->confirmedText("inputFile");

    s.offspringCount = confirmedInteger(*c.pseudoOffspring, "pseudoOffspringCount");
    const ErrorModelEntry e = confirmedErrorModel(*c.pseudoOffspring);
    s.pMinus2 = e.pMinus2;
    s.pMinus1 = e.pMinus1;
    s.pFocal = e.pFocal;
    s.pPlus1 = e.pPlus1;
    s.pPlus2 = e.pPlus2;
    s.maxOffsetTolerance = confirmedInteger(*c.pseudoOffspring, "maxOffsetTolerance");
    s.keepMatrices = c.pseudoOffspring->confirmedChecked("keepMatrices");

    s.strategy = c.strategy->confirmedStrategy().value_or(LociStrategy::YourChoice);
    s.criterion = confirmedDecimal(*c.strategy, "criterion");
    s.startSize = confirmedInteger(*c.strategy, "startSize");
    s.writeServiceFile = c.strategy->confirmedChecked("serviceFile");
    s.loci = c.choice->choice();
    s.loci.cumulativeSequence = s.strategy == LociStrategy::CumulativeSequence;
    s.loci.sequenceIndices = c.sequence->confirmedIndices();

    s.keepTwoCollected = c.outputFiles->confirmedChecked(keepPartialId(0));
    s.keepOneCollected = c.outputFiles->confirmedChecked(keepPartialId(1));
    s.keepNoCollected = c.outputFiles->confirmedChecked(keepPartialId(2));
    s.paths = nonSexedSimulationPaths(projectName());
    s.seed = seed_;
    return s;
}

void NonSexedSimulationSetupForm::runEngine() {
    if (ended()) return;
    NonSexedSimulationSettings s = settings();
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
        *outcome = startNonSexedSimulation(s);
    };
    task.finished = [this, outcome, lock, seed = s.seed](const Status& failure) {
        lock->release();
        if (!failure) *outcome = {RunResult::Failed, failure.message()};
        end([this, outcome, seed] { showSimulationEnd(platform(), *this, *outcome, projectName(), seed); });
    };
    platform().runBusy(*this, std::move(task));
}

}  // namespace kivra::forms
