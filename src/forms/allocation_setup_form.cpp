#include "forms/allocation_setup_form.h"

#include <filesystem>

#include "allocation/confidence_levels.h"
#include "allocation/pedigree_table.h"
#include "app/allocation_setup.h"
#include "app/run_description.h"
#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/help_text.h"
#include "forms/platform.h"
#include "forms/run_end_messages.h"
#include "input/form_checks.h"
#include "input/tokens.h"
#include "model/project_lock.h"

namespace kivra::forms {

AllocationFollowOns::AllocationFollowOns(Platform& platform) : platform_(platform) {}
AllocationFollowOns::~AllocationFollowOns() = default;

ChoiceOfLociForm* AllocationFollowOns::choice(bool sexed) const {
    return forms_[sexed].choice.get();
}
CumulativeSequenceForm* AllocationFollowOns::sequence(bool sexed) const {
    return forms_[sexed].sequence.get();
}

void AllocationFollowOns::create(bool sexed) {
    ModeForms& f = forms_[sexed];
    const Mode mode = sexed ? Mode::AllocationSexed : Mode::AllocationNonSexed;
    if (!f.choice) f.choice = std::make_unique<ChoiceOfLociForm>(platform_, mode);
    if (!f.sequence) f.sequence = std::make_unique<CumulativeSequenceForm>(platform_, mode);
}

void AllocationFollowOns::hideAll(bool sexed) {
    if (ChoiceOfLociForm* c = choice(sexed)) c->hide();
    if (CumulativeSequenceForm* s = sequence(sexed)) s->hide();
}

const FormEntries* AllocationFollowOns::setupEntries(bool sexed) const {
    return forms_[sexed].setupEntries ? &*forms_[sexed].setupEntries : nullptr;
}

void AllocationFollowOns::keepSetupEntries(bool sexed, FormEntries entries) {
    forms_[sexed].setupEntries = std::move(entries);
}

std::string projectFolderPath(const std::string& projectName) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(projectName, ec);
    return ec ? projectName : full.lexically_normal().string();
}

namespace {

constexpr int PathWidth = 40;

Field pathField(const char* id, const char* label, int row) {
    Field f = makeField(FieldKind::Path, id, label, {"inputFiles", row, 0});
    f.width = PathWidth;
    return f;
}

}  // namespace

AllocationSetupForm::AllocationSetupForm(Platform& platform, bool sexed, AllocationFollowOns& followOns)
    : ModeFirstForm(platform, sexed ? "allocation-setup-sexed" : "allocation-setup-non-sexed",
                    sexed ? "ALLOCATION : SEXED" : "ALLOCATION : NON-SEXED",
                    sexed ? Mode::AllocationSexed : Mode::AllocationNonSexed),
      sexed_(sexed),
      followOns_(followOns) {
    addGroup({"inputFiles", "", 1, 0});
    addGroup({"outputFiles", "", 2, 0});
    addGroup({"buttons", "", 3, 0, 1, 1, false, true});
    addField(makeField(FieldKind::Heading, "heading", "ALLOCATION", {"", 0, 0}));

    int row = 0;
    if (sexed) {
        addField(pathField("maleParentsFile", "Collected male parents file", row++));
        addField(pathField("femaleParentsFile", "Collected female parents file", row++));
    } else {
        addField(pathField("parentsFile", "Collected parents file", row++));
    }
    addField(pathField("offspringFile", "Offspring file", row++));
    addField(pathField("lociFile", "Names of loci file", row++));
    Field tolerance = makeField(FieldKind::Integer, "maxOffsetTolerance",
                                "Maximal offset tolerance :", {"inputFiles", row, 0});
    tolerance.text = "2";
    tolerance.width = 6;
    addField(std::move(tolerance));
    addField(pathField("confidenceSource",
                       "Simulation for confidence levels (optional: its project folder or Confidence.tsv)",
                       row + 1));

    const struct {
        const char* tick;
        const char* path;
        const char* label;
    } outputs[] = {
        {"keepResultsText", "resultsTextFile", "Allocation results text file"},
        {"keepSpreadsheet", "spreadsheetFile", "Allocation results spreadsheet file"},
        {"keepMatrices", "matricesFile", "Transmission matrices"},
        {"writePedigreeTable", "pedigreeTableFile", "Pedigree table (one row per offspring, for scripts)"},
    };
    row = 0;
    for (const auto& o : outputs) {
        Field tick = makeField(FieldKind::Tick, o.tick, "", {"outputFiles", row, 0});
        tick.checked = std::string_view(o.tick) != "writePedigreeTable";  // an extra file, on request
        addField(std::move(tick));
        Field path = makeField(FieldKind::Text, o.path, o.label, {"outputFiles", row, 1});
        path.readOnly = true;
        path.width = PathWidth;
        addField(std::move(path));
        ++row;
    }

    addHelpButton("buttons", 0, 0);
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 1});
    ok.defaultButton = true;
    addField(std::move(ok));
}

AllocationSetupForm::~AllocationSetupForm() = default;

void AllocationSetupForm::opened() {
    paths_ = allocationOutputPaths(projectName());
    mutableField("resultsTextFile").text = paths_.resultsText;
    mutableField("spreadsheetFile").text = paths_.spreadsheet;
    mutableField("matricesFile").text = paths_.matrices;
    mutableField("pedigreeTableFile").text = projectName() + "/" + PedigreeTableName;
    if (const FormEntries* kept = followOns_.setupEntries(sexed_)) restore(*kept);
}

std::string AllocationSetupForm::helpText() const {
    return allocationSetupHelp(sexed_);
}

void AllocationSetupForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
}

void AllocationSetupForm::hideFollowOns() {
    followOns_.keepSetupEntries(sexed_, entries());
    followOns_.hideAll(sexed_);
}

Result<RunSettings> AllocationSetupForm::formSettings() const {
    const std::optional<int> tolerance = parseIntegerField(text("maxOffsetTolerance"));
    if (!tolerance) return Result<RunSettings>::error(IntegerFieldMessage);
    RunSettings s;
    s.sexed = sexed_;
    if (sexed_) {
        s.maleParentsFile = text("maleParentsFile");
        s.femaleParentsFile = text("femaleParentsFile");
    } else {
        s.parentsFile = text("parentsFile");
    }
    s.offspringFile = text("offspringFile");
    s.lociFile = text("lociFile");
    s.maxOffsetTolerance = *tolerance;
    s.keepResultsText = checked("keepResultsText");
    s.keepSpreadsheet = checked("keepSpreadsheet");
    s.keepMatrices = checked("keepMatrices");
    // The levels go into the pedigree table: a simulation given writes it too.
    const std::string confidence = text("confidenceSource");
    if (checked("writePedigreeTable") || !confidence.empty()) s.pedigreeTable = text("pedigreeTableFile");
    s.paths = paths_;
    if (!confidence.empty()) {
        auto table = std::make_shared<ConfidenceTable>();
        if (Status st = loadConfidenceTable(confidence, *table, s.confidenceFile); !st) return st.failure();
        s.confidence = std::move(table);
    }
    return s;
}

void AllocationSetupForm::showChoiceOfLoci() {
    followOns_.create(sexed_);
    ChoiceOfLociForm& choice = *followOns_.choice(sexed_);
    CumulativeSequenceForm& sequence = *followOns_.sequence(sexed_);
    choice.fill(*data());
    sequence.fill(*data(), mode());
    choice.setSetupForm(this);
    choice.setSequenceForm(&sequence);
    sequence.setSetupForm(this);
    choice.show();
}

void AllocationSetupForm::confirm() {
    if (ended()) return;
    const Result<RunSettings> settings = formSettings();
    if (!settings) {
        platform().message(*this, settings.message());
        return;
    }
    const RunSettings& s = settings.value();
    TokenCache setupFiles;  // the checks and the locus names see one reading of each file
    if (const Status check = checkAllocationSetup(s, setupFiles); !check) {
        if (showRefusal(check)) end();
        return;
    }
    if (Status st = confirmAllocationSetup(projectName(), s.lociFile, *mutableData(), setupFiles); !st) {
        platform().message(*this, st.message());
        end();
        return;
    }
    warnings_ = allocationSetupWarnings(s, setupFiles);
    confirmed_ = s;
    showChoiceOfLoci();
}

void AllocationSetupForm::runEngine(const LociChoice& loci) {
    if (ended()) return;
    RunSettings s = confirmed_;
    s.loci = loci;
    auto lock = lockProjectForRun();
    if (!lock) return;
    s.record = RunRecord();
    describeRun(s, s.record);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    s.cancel = cancel;
    auto outcome = std::make_shared<AllocationOutcome>();
    BusyTask task;
    task.caption = title();
    task.cancel = cancel;
    task.work = [data = mutableData(), s, outcome](const BusyReport& report) mutable {
        s.progress = [&report](const ProgressStep& step) {
            report(progressText(step), static_cast<int>(step.done), static_cast<int>(step.total));
        };
        *outcome = runAllocation(*data, s);
    };
    task.finished = [this, outcome, lock](const Status& failure) {
        lock->release();
        if (!failure) *outcome = {RunResult::Failed, failure.message()};
        engineFinished(*outcome);
    };
    platform().runBusy(*this, std::move(task));
}

void AllocationSetupForm::engineFinished(const AllocationOutcome& outcome) {
    end([this, outcome] {
        const std::string folder = projectFolderPath(projectName());
        const std::string text = allocationEndMessage(outcome, warnings_, folder);
        if (outcome.result == RunResult::Completed || outcome.result == RunResult::SteppingError) {
            if (platform().messageOffering(*this, text, OpenFolderLabel)) platform().openFolder(folder);
            if (outcome.result == RunResult::Completed)
                platform().showResults(folder, sexed_ ? Mode::AllocationSexed : Mode::AllocationNonSexed);
        } else {
            platform().message(*this, text);
        }
    });
}

}  // namespace kivra::forms
