#include "forms/simulation_forms.h"

#include <cmath>

#include "app/simulation_start.h"
#include "forms/allocation_setup_form.h"
#include "forms/platform.h"
#include "forms/results_folder.h"
#include "forms/run_end_messages.h"
#include "simulation/error_model.h"
#include "simulation/loci_subsets.h"

namespace kivra::forms {

Result<int> readInteger(const Form& form, std::string_view id) {
    const std::optional<int> value = parseIntegerField(form.text(id));
    if (!value) return fieldRefusal(IntegerFieldMessage).failure();
    return *value;
}

Result<double> readDecimal(const Form& form, std::string_view id) {
    const std::optional<double> value = parseDecimalField(form.text(id));
    if (!value) return fieldRefusal(DecimalFieldMessage).failure();
    return *value;
}

int confirmedInteger(const ChainForm& form, std::string_view id) {
    return parseIntegerField(form.confirmedText(id)).value_or(0);
}

double confirmedDecimal(const ChainForm& form, std::string_view id) {
    return parseDecimalField(form.confirmedText(id)).value_or(0);
}

void addErrorModelGroup(ChainForm& form, const std::string& group, int row) {
    form.addLabel("errorModelLabel", "Error model  ------->", {group, row + 1, 0});
    form.addLabel("focalLabel", "Focal allele", {group, row, 3});
    const char* const examples[5] = {"0.002", "0.008", "0.980", "0.008", "0.002"};
    for (int k = 0; k < 5; ++k) {
        form.addBox(FieldKind::Decimal, ErrorModelIds[k], "", {group, row + 1, 1 + k}, "0", 6);
        form.addLabel(std::string("example") + std::to_string(k), examples[k], {group, row + 2, 1 + k});
    }
}

Result<ErrorModelEntry> readErrorModel(const Form& form) {
    double p[5] = {};
    for (int k = 0; k < 5; ++k) {
        const Result<double> value = readDecimal(form, ErrorModelIds[k]);
        if (!value) return value.failure();
        p[k] = value.value();
    }
    return ErrorModelEntry{p[0], p[1], p[2], p[3], p[4]};
}

ErrorModelEntry confirmedErrorModel(const ChainForm& form) {
    double p[5] = {};
    for (int k = 0; k < 5; ++k) p[k] = confirmedDecimal(form, ErrorModelIds[k]);
    return ErrorModelEntry{p[0], p[1], p[2], p[3], p[4]};
}

void linkFileForms(const std::vector<FileStep>& steps, ChainForm& pseudoOffspring,
                   const ChainForm::Check& totals) {
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ChainForm& form = *steps[k].form;
        const bool last = k + 1 == steps.size();
        form.setBack(k == 0 ? nullptr : steps[k - 1].form);
        form.setNext(last ? &pseudoOffspring : steps[k + 1].form);
        if (last)
            form.setCheck([check = steps[k].check, totals] {
                const Status outcome = check();
                return outcome.ok() ? totals() : outcome;
            });
        else
            form.setCheck(steps[k].check);
    }
    pseudoOffspring.setBack(steps.back().form);
}

Status checkPseudoOffspringFields(const Form& form, bool sexed) {
    const Result<int> count = readInteger(form, "pseudoOffspringCount");
    if (!count) return count.failure();
    const Result<ErrorModelEntry> model = readErrorModel(form);
    if (!model) return model.failure();
    if (const Result<int> tolerance = readInteger(form, "maxOffsetTolerance"); !tolerance)
        return tolerance.failure();
    return checkPseudoOffspringForm(count.value(), model.value(), sexed);
}

namespace {

struct StrategyChoice {
    const char* id;
    const char* label;
    LociStrategy strategy;
};

const StrategyChoice Strategies[] = {
    {"yourChoice", "-   Your choice of loci", LociStrategy::YourChoice},
    {"cumulativeSequence", "-   Cumulative sequence", LociStrategy::CumulativeSequence},
    {"allSubsets", "-   All subsets of loci", LociStrategy::AllSubsets},
    {"minimalSubsets", "-   Minimal subsets with correctness criteria", LociStrategy::MinimalSubsets},
};

std::optional<LociStrategy> strategyOf(const std::function<bool(const char*)>& chosen) {
    for (const StrategyChoice& s : Strategies)
        if (chosen(s.id)) return s.strategy;
    return std::nullopt;
}

}  // namespace

StrategyForm::StrategyForm(Platform& platform, bool sexed, std::string help)
    : ChainForm(platform, sexed ? "strategy-simulation-sexed" : "strategy-simulation-non-sexed",
                sexed ? "SIMULATIONS : SEXED" : "SIMULATIONS : NON-SEXED", std::move(help)) {
    addFrame({"strategy", "     Simulations run with :     ", 0, 0});
    int row = 0;
    for (const StrategyChoice& s : Strategies) addRadio(s.id, s.label, "strategy", {"strategy", row++, 0, 2});
    addBox(FieldKind::Decimal, "criterion", "Give correctness criteria :", {"strategy", row++, 0}, "0.98", 6)
        .visible = false;
    addBox(FieldKind::Integer, "startSize", "Number of loci to start with :", {"strategy", row++, 0}, "1", 6)
        .visible = false;
    addTick("serviceFile", "Write the service file (pair evaluation traces)", {"strategy", row, 0, 2}, true);
    addButtons("<-----Back", 1);
    setCheck([this] { return checkFields(); });
    setAccepted([this] { goOn(); });
}

std::optional<LociStrategy> StrategyForm::strategy() const {
    return strategyOf([this](const char* id) { return checked(id); });
}

std::optional<LociStrategy> StrategyForm::confirmedStrategy() const {
    return strategyOf([this](const char* id) { return confirmedChecked(id); });
}

void StrategyForm::setDestinations(Form* choiceOfLoci, Form* cumulativeSequence, Form* outputFiles) {
    choice_ = choiceOfLoci;
    sequence_ = cumulativeSequence;
    outputs_ = outputFiles;
}

void StrategyForm::onTicked(std::string_view id) {
    if (id == "serviceFile") {
        serviceFileChosen_ = true;
        return;
    }
    const std::optional<LociStrategy> s = strategy();
    const bool subsets = s == LociStrategy::AllSubsets || s == LociStrategy::MinimalSubsets;
    setFieldVisible("criterion", s == LociStrategy::MinimalSubsets);
    setFieldVisible("startSize", subsets);
    // The traces of every subset can take many gigabytes: the subset strategies start without them,
    // until the user says otherwise.
    if (!serviceFileChosen_) mutableField("serviceFile").checked = !subsets;
}

Status StrategyForm::checkFields() const {
    // The criterion and start size are checked whatever the strategy, hidden or not.
    const std::optional<double> criterion = parseDecimalField(text("criterion"));
    const std::optional<int> startSize = parseIntegerField(text("startSize"));
    const Status status =
        checkStrategyForm(strategy().has_value(), criterion.value_or(std::nan("")), startSize.value_or(0));
    if (!status) return fieldRefusal(status.message());
    return Status();
}

void StrategyForm::goOn() {
    switch (*strategy()) {
        case LociStrategy::YourChoice:
            hide();
            if (choice_) choice_->show();
            break;
        case LociStrategy::CumulativeSequence:
            if (sequence_) sequence_->show();
            break;
        case LociStrategy::AllSubsets:
        case LociStrategy::MinimalSubsets:
            if (outputs_) outputs_->show();
            break;
    }
}

void showSimulationEnd(Platform& platform, const Form& owner, const SimulationOutcome& outcome,
                       const std::string& projectName, std::uint32_t seed) {
    const std::string folder = projectFolderPath(projectName);
    const std::string text = simulationEndMessage(outcome, seed, folder);
    if (outcome.result != RunResult::Completed) {
        platform.message(owner, text);
        return;
    }
    if (platform.messageOffering(owner, text, OpenFolderLabel)) platform.openFolder(folder);
    // The run's files are the newest of the folder: they tell its mode.
    if (const std::optional<Mode> mode = resultsModeOf(folder)) platform.showResults(folder, *mode);
}

SimulationProgressText::SimulationProgressText(LociStrategy strategy)
    : strategy_(strategy), start_(std::chrono::steady_clock::now()) {}

namespace {

std::string duration(long long seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    const long long minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min " + std::to_string(seconds % 60) + " s";
    const long long hours = minutes / 60;
    if (hours < 48) return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    const long double days = hours / 24.0L;
    return days < 1e6L ? std::to_string(static_cast<long long>(days)) + " days" : "more than a million days";
}

}  // namespace

std::string SimulationProgressText::line(std::uint64_t lociSet, std::uint64_t lociSetCount, int iteration,
                                         int iterations) {
    std::string text;
    if (strategy_ != LociStrategy::YourChoice) {
        text = strategy_ == LociStrategy::CumulativeSequence ? "Step " : "Subset ";
        text += std::to_string(lociSet) + " of " + std::to_string(lociSetCount) + ", ";
    }
    text += "iteration " + std::to_string(iteration) + " of " + std::to_string(iterations);

    const long double total = static_cast<long double>(lociSetCount) * std::max(iterations, 1);
    const long double done =
        static_cast<long double>(lociSet > 0 ? lociSet - 1 : 0) * std::max(iterations, 1) + iteration;
    const long double fraction = total > 0 ? std::min(done / total, 1.0L) : 0.0L;
    permille_ = static_cast<int>(fraction * 1000);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (fraction > 0) {
        const long double left = elapsed * (1 - fraction) / fraction;
        text += left < 9e15L ? ", about " + duration(static_cast<long long>(left + 0.5L)) + " left"
                             : ", more than a million days left";
    }
    if (text[0] == 'i') text[0] = 'I';
    return text;
}

}  // namespace kivra::forms
