#include "app/simulation_preparation.h"

#include <filesystem>

#include "allocation/loci_choice.h"
#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/project.h"
#include "app/service_file_size.h"
#include "app/simulation_start.h"
#include "input/input_errors.h"
#include "model/capacities.h"
#include "simulation/loci_sets.h"
#include "simulation/loci_subsets.h"
#include "simulation/random_source.h"

namespace kivra {
namespace {

Failure usageFailure(std::string message) {
    return {FailureKind::Usage, std::move(message)};
}

}  // namespace

Result<LociStrategy> strategyOf(const SimulateOptions& o) {
    LociStrategy strategy = LociStrategy::YourChoice;
    if (o.strategy) {
        const std::string& s = *o.strategy;
        if (s == "choice")
            strategy = LociStrategy::YourChoice;
        else if (s == "sequence")
            strategy = LociStrategy::CumulativeSequence;
        else if (s == "all-subsets")
            strategy = LociStrategy::AllSubsets;
        else if (s == "minimal-subsets")
            strategy = LociStrategy::MinimalSubsets;
        else
            return usageFailure("--strategy: '" + s +
                                "' is not one of choice, sequence, all-subsets, minimal-subsets");
    } else if (o.sequence) {
        strategy = LociStrategy::CumulativeSequence;
    }
    if (o.use && (strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets))
        return usageFailure("--use does not apply with --strategy " + *o.strategy +
                            ": the subset strategies try every subset of all the loci");
    if (o.use && strategy != LociStrategy::YourChoice)
        return usageFailure("--use goes with --strategy choice");
    if (o.sequence && strategy != LociStrategy::CumulativeSequence)
        return usageFailure("--sequence goes with --strategy sequence");
    return strategy;
}

Status checkStrategyOptions(const SimulateOptions& o, LociStrategy strategy) {
    if (o.criterion && strategy != LociStrategy::MinimalSubsets)
        return usageFailure(
            "--criterion applies to --strategy minimal-subsets only: no other strategy stops at a criterion");
    if (o.startSize && !runsSubsets(strategy))
        return usageFailure(
            "--start-size applies to --strategy all-subsets or minimal-subsets only: no other strategy runs "
            "subsets of the loci");
    if (o.serviceFile && o.noServiceFile)
        return usageFailure("--service-file and --no-service-file exclude each other");
    return {};
}

bool serviceFileKept(const SimulateOptions& o, LociStrategy strategy) {
    if (o.serviceFile) return true;
    if (o.noServiceFile) return false;
    return strategy == LociStrategy::YourChoice || strategy == LociStrategy::CumulativeSequence;
}

void noteServiceFileSize(bool kept, LociStrategy strategy, int locusCount, int startSize, int offspringCount,
                         int iterations, std::ostream& err) {
    if (!kept) return;
    if (const auto notice =
            serviceFileSizeNotice(strategy, locusCount, startSize, offspringCount, iterations))
        err << *notice << '\n';
}

Result<std::uint32_t> seedOfOptions(const SimulateOptions& o) {
    if (!o.seed) return clockSeed();
    const std::optional<std::uint32_t> value = parseSeed(*o.seed);
    if (!value)
        return usageFailure("--seed: '" + shownToken(*o.seed) +
                            "' is not a whole number from 0 to 4294967295");
    return *value;
}

void printClockSeed(const SimulateOptions& o, std::uint32_t seed, std::ostream& out) {
    if (!o.seed) out << clockSeedNote(seed, "--seed N") << std::endl;
}

std::string recordCapacityMessage(const char* option, const std::string& text, double value) {
    if (value <= MaxIndividuals) return {};
    return std::string(option) + ": " + shownToken(text) + " is more than the " +
           std::to_string(MaxIndividuals) + " records a run holds";
}

Status checkProductionAndStrategy(int offspringCount, const double (&errorModel)[5], double criterion,
                                  int startSize, bool sexed) {
    const ErrorModelEntry entry{errorModel[0], errorModel[1], errorModel[2], errorModel[3], errorModel[4]};
    if (Status st = checkPseudoOffspringForm(offspringCount, entry, sexed); !st) return st;
    // The command line always has a strategy (choice by default).
    return checkStrategyForm(true, criterion, startSize);
}

Result<LociChoice> prepareRun(const SimulateOptions& o, LociStrategy strategy, const ParentageData& names,
                              ProjectFolder folder) {
    if (runsSubsets(strategy) && o.startSize) {
        const auto size = parseInteger(*o.startSize);
        if (size && *size > names.locusCount)
            return usageFailure("--start-size " + std::to_string(*size) + " is above the " +
                                std::to_string(names.locusCount) + " loci of " + o.loci +
                                ": no subset would run");
    }
    Result<LociChoice> choice = lociChoiceOfStrategy(o, strategy, names);
    if (!choice || folder == ProjectFolder::Leave) return choice;
    if (Status created = createProjectFolder(o.project); !created) return created.failure();
    return choice;
}

Result<LociChoice> lociChoiceOfStrategy(const SimulateOptions& o, LociStrategy strategy,
                                        const ParentageData& names) {
    LociChoice choice;
    const auto use = strategy == LociStrategy::YourChoice ? o.use : std::nullopt;
    if (Status st = lociChoiceFromNames(use, o.sequence, o.loci, names, choice); !st) return st.failure();
    if (strategy == LociStrategy::CumulativeSequence && !o.sequence)
        for (int l = 0; l < names.locusCount; ++l) choice.sequenceIndices[l] = l + 1;
    if (strategy == LociStrategy::YourChoice && !choosesSomeLocus(choice, names.locusCount))
        return Failure{FailureKind::Input, NoLocusChosenMessage};
    return choice;
}

void removeFolderOfRefusedRun(const std::string& project, bool folderMade) {
    if (!folderMade) return;
    std::error_code ec;
    if (std::filesystem::is_empty(project, ec)) std::filesystem::remove(project, ec);
}

Status simulationEnd(const SimulationOutcome& outcome, std::ostream& out) {
    if (outcome.result != RunResult::Completed) return runEnd(outcome.result, outcome.message);
    out << outcome.message << '\n';
    if (outcome.answer)
        for (const std::string& line : subsetAnswerLines(*outcome.answer)) out << line << '\n';
    return {};
}

int reportOutcome(const SimulationOutcome& outcome, std::ostream& out, std::ostream& err) {
    return reportEnd(simulationEnd(outcome, out), out, err);
}

}  // namespace kivra
