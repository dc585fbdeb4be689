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
#include "simulation/loci_subsets.h"
#include "simulation/random_source.h"

namespace kivra {

std::string parseStrategy(const SimulateOptions& o, LociStrategy& strategy) {
    strategy = LociStrategy::YourChoice;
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
            return "--strategy: '" + s + "' is not one of choice, sequence, all-subsets, minimal-subsets";
    } else if (o.sequence) {
        strategy = LociStrategy::CumulativeSequence;
    }
    if (o.use && (strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets))
        return "--use does not apply with --strategy " + *o.strategy +
               ": the subset strategies try every subset of all the loci";
    if (o.use && strategy != LociStrategy::YourChoice) return "--use goes with --strategy choice";
    if (o.sequence && strategy != LociStrategy::CumulativeSequence)
        return "--sequence goes with --strategy sequence";
    return {};
}

std::string inapplicableStrategyOptions(const SimulateOptions& o, LociStrategy strategy) {
    const bool subsets = strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets;
    if (o.criterion && strategy != LociStrategy::MinimalSubsets)
        return "--criterion applies to --strategy minimal-subsets only: no other strategy stops at a "
               "criterion";
    if (o.startSize && !subsets)
        return "--start-size applies to --strategy all-subsets or minimal-subsets only: no other strategy "
               "runs subsets of the loci";
    if (o.serviceFile && o.noServiceFile) return "--service-file and --no-service-file exclude each other";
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

std::string parseSeed(const SimulateOptions& o, std::uint32_t& seed) {
    if (o.seed) {
        const std::optional<std::uint32_t> value = kivra::parseSeed(*o.seed);
        if (!value) return "--seed: '" + shownToken(*o.seed) + "' is not a whole number from 0 to 4294967295";
        seed = *value;
    } else {
        seed = clockSeed();
    }
    return {};
}

void printClockSeed(const SimulateOptions& o, std::uint32_t seed, std::ostream& out) {
    if (!o.seed) out << clockSeedNote(seed, "--seed N") << std::endl;
}

std::string recordCapacityMessage(const char* option, const std::string& text, double value) {
    if (value <= MaxIndividuals) return {};
    return std::string(option) + ": " + shownToken(text) + " is more than the " +
           std::to_string(MaxIndividuals) + " records a run holds";
}

std::string strategyFormMessage(double criterion, int startSize) {
    // The command line always has a strategy (choice by default).
    const Status check = checkStrategyForm(true, criterion, startSize);
    return check ? std::string() : check.message();
}

int checkProductionAndStrategy(int offspringCount, const double (&errorModel)[5], double criterion,
                               int startSize, bool sexed, std::ostream& err) {
    const ErrorModelEntry entry{errorModel[0], errorModel[1], errorModel[2], errorModel[3], errorModel[4]};
    if (failed(checkPseudoOffspringForm(offspringCount, entry, sexed), err)) return ExitInputError;
    if (const std::string m = strategyFormMessage(criterion, startSize); !m.empty()) {
        err << m << '\n';
        return ExitInputError;
    }
    return 0;
}

int prepareRun(const SimulateOptions& o, LociStrategy strategy, const ParentageData& names,
               LociChoice& choice, ProjectFolder folder, std::ostream& err) {
    const bool subsets = strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets;
    if (subsets && o.startSize) {
        const auto size = parseInteger(*o.startSize);
        if (size && *size > names.locusCount) {
            err << "--start-size " << *size << " is above the " << names.locusCount << " loci of " << o.loci
                << ": no subset would run\n";
            return ExitUsageError;
        }
    }
    if (const std::string m = lociChoiceOfStrategy(o, strategy, names, choice); !m.empty()) {
        err << m << '\n';
        return m == NoLocusChosenMessage ? ExitInputError : ExitUsageError;
    }
    if (folder == ProjectFolder::Leave) return 0;
    if (Status created = createProjectFolder(o.project); !created) {
        err << created.message() << '\n';
        return ExitInputError;
    }
    return 0;
}

std::string lociChoiceOfStrategy(const SimulateOptions& o, LociStrategy strategy, const ParentageData& names,
                                 LociChoice& choice) {
    const auto use = strategy == LociStrategy::YourChoice ? o.use : std::nullopt;
    if (std::string m = lociChoiceFromNames(use, o.sequence, o.loci, names, choice); !m.empty()) return m;
    if (strategy == LociStrategy::CumulativeSequence && !o.sequence)
        for (int l = 0; l < names.locusCount; ++l) choice.sequenceIndices[l] = l + 1;
    if (strategy == LociStrategy::YourChoice && !choosesSomeLocus(choice, names.locusCount))
        return NoLocusChosenMessage;
    return {};
}

void removeFolderOfRefusedRun(const std::string& project, bool folderMade) {
    if (!folderMade) return;
    std::error_code ec;
    if (std::filesystem::is_empty(project, ec)) std::filesystem::remove(project, ec);
}

bool failed(const CheckOutcome& check, std::ostream& err) {
    if (check.passed()) return false;
    if (!check.message.empty()) err << check.message << '\n';
    return true;
}

int reportOutcome(const SimulationOutcome& outcome, std::ostream& out, std::ostream& err) {
    switch (outcome.result) {
        case SimulationResult::Completed:
            out << outcome.message << '\n';
            if (outcome.answer)
                for (const std::string& line : subsetAnswerLines(*outcome.answer)) out << line << '\n';
            return ExitCompleted;
        case SimulationResult::SteppingWarning:
            out << outcome.message << '\n';
            return ExitSteppingError;
        case SimulationResult::Error:
        case SimulationResult::Cancelled:
            err << outcome.message << '\n';
            return ExitInputError;
    }
    return ExitInputError;
}

}  // namespace kivra
