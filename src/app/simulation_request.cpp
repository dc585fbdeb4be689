#include "app/simulation_request.h"

#include <memory>

#include "allocation/loci_choice.h"
#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/progress_line.h"
#include "app/project.h"
#include "app/run_locus_statistics.h"
#include "app/simulation_checks.h"
#include "app/simulation_preparation.h"
#include "input/locus_names.h"
#include "input/tokens.h"

namespace kivra {
namespace {

// The option values once every number has been read.
struct NonSexedValues {
    bool parental = false;
    double collected = 0, uncollected = 0;
    int offspringCount = 0, iterations = 1, tolerance = 2, startSize = 1;
    double errorModel[5] = {0, 0, 0, 0, 0};
    double criterion = 0.98;
    LociStrategy strategy = LociStrategy::YourChoice;
    bool keep[3] = {true, true, true};  // partial files of 2, 1 and 0 collected parents
    std::uint32_t seed = 0;
};

Failure usage(std::string message) {
    return {FailureKind::Usage, std::move(message)};
}

// The numbers of the options: estimated numbers of parents, counts, tolerance, start size, criterion.
Status readNonSexedNumbers(const SimulateOptions& o, NonSexedValues& v) {
    struct Number {
        const char* option;
        const std::string& text;
        double* real;
        int* integer;
        bool records;  // a number of records of an iteration's table
    };
    const std::string collected = o.collected.value_or("0"), uncollected = o.uncollected.value_or("0"),
                      startSize = o.startSize.value_or("1"), criterion = o.criterion.value_or("0.98");
    const Number numbers[] = {{"--collected", collected, &v.collected, nullptr, true},
                              {"--uncollected", uncollected, &v.uncollected, nullptr, true},
                              {"--offspring-count", o.offspringCount, nullptr, &v.offspringCount, true},
                              {"--iterations", o.iterations, nullptr, &v.iterations, false},
                              {"--tolerance", o.tolerance, nullptr, &v.tolerance, false},
                              {"--start-size", startSize, nullptr, &v.startSize, false},
                              {"--criterion", criterion, &v.criterion, nullptr, false}};
    for (const Number& n : numbers) {
        double value = 0;
        if (n.real) {
            const auto read = parseDouble(n.text);
            if (!read) return usage(std::string(n.option) + ": '" + n.text + "' is not a number");
            value = *n.real = *read;
        } else {
            const auto read = parseInteger(n.text);
            if (!read) return usage(std::string(n.option) + ": '" + n.text + "' is not an integer");
            value = *n.integer = *read;
        }
        if (n.records)
            if (std::string m = recordCapacityMessage(n.option, n.text, value); !m.empty()) return usage(m);
    }
    return {};
}

Result<NonSexedValues> nonSexedValues(const SimulateOptions& o) {
    NonSexedValues v;
    if (o.parents && o.sample) return usage("--parents and --sample exclude each other");
    if (!o.parents && !o.sample) return usage("--parents FILE or --sample FILE is required");
    v.parental = o.parents.has_value();
    if (Status st = readNonSexedNumbers(o, v); !st) return st.failure();
    if (v.uncollected != 0 && !o.uncollectedSample)
        return usage("--uncollected-sample FILE is required when --uncollected is not 0");
    if (v.parental && o.collected)
        return usage(
            "--collected does not apply with --parents: the collected parents are those of the file "
            "(--collected goes with --sample)");
    if (v.uncollected == 0 && o.uncollectedSample)
        return usage(
            "--uncollected-sample does not apply while --uncollected is 0: no uncollected parent is "
            "generated");

    const std::vector<std::string> probabilities = splitNames(o.errorModel);
    if (probabilities.size() != 5) return usage("--error-model takes five probabilities: P-2,P-1,P0,P+1,P+2");
    for (int k = 0; k < 5; ++k) {
        const auto value = parseDouble(probabilities[k]);
        if (!value) return usage("--error-model: '" + probabilities[k] + "' is not a number");
        v.errorModel[k] = *value;
    }

    const Result<LociStrategy> strategy = strategyOf(o);
    if (!strategy) return strategy.failure();
    v.strategy = strategy.value();
    if (Status st = checkStrategyOptions(o, v.strategy); !st) return st.failure();

    if (o.noPartial) {
        for (const std::string& name : splitNames(*o.noPartial)) {
            if (name != "2" && name != "1" && name != "0")
                return usage("--no-partial: '" + name + "' is not 2, 1 or 0 (collected parents)");
            v.keep[2 - (name[0] - '0')] = false;
        }
    }
    const Result<std::uint32_t> seed = seedOfOptions(o);
    if (!seed) return seed.failure();
    v.seed = seed.value();
    return v;
}

NonSexedSimulationSettings nonSexedSettings(const SimulateOptions& o, const NonSexedValues& v,
                                            const ParentageData& names) {
    NonSexedSimulationSettings s;
    s.parental = v.parental;
    s.pseudoCollectedEstimate = v.collected;
    s.uncollectedEstimate = v.uncollected;
    s.lociFile = o.loci;
    for (int l = 0; l < names.locusCount; ++l) s.locusNames.push_back(names.locusNames[l]);
    s.iterations = v.iterations;
    s.parentsFile = o.parents.value_or("");
    s.pseudoCollectedSampleFile = o.sample.value_or("");
    s.uncollectedSampleFile = o.uncollectedSample.value_or("");
    s.offspringCount = v.offspringCount;
    s.pMinus2 = v.errorModel[0];
    s.pMinus1 = v.errorModel[1];
    s.pFocal = v.errorModel[2];
    s.pPlus1 = v.errorModel[3];
    s.pPlus2 = v.errorModel[4];
    s.maxOffsetTolerance = v.tolerance;
    s.keepMatrices = !o.noMatrices;
    s.strategy = v.strategy;
    s.criterion = v.criterion;
    s.startSize = v.startSize;
    s.keepTwoCollected = v.keep[0];
    s.keepOneCollected = v.keep[1];
    s.keepNoCollected = v.keep[2];
    s.writeServiceFile = serviceFileKept(o, v.strategy);
    s.paths = nonSexedSimulationPaths(o.project);
    s.seed = v.seed;
    s.threads = threadsFrom(o.threads);
    s.progress = terminalSimulationProgress();
    return s;
}

}  // namespace

Result<SimulationRequest> prepareSimulation(const SimulateOptions& o, ProjectFolder folder,
                                            std::ostream& notes) {
    SimulationRequest request;
    request.sexed = o.sexed.given();
    if (request.sexed) {
        Result<SexedSimulationSettings> sexed = prepareSexedSimulation(o, folder, notes);
        if (!sexed) return sexed.failure();
        request.sexedSettings = std::move(sexed.value());
        return request;
    }
    const Result<NonSexedValues> values = nonSexedValues(o);
    if (!values) return values.failure();
    const NonSexedValues& v = values.value();
    if (Status st = checkProjectName(o.project); !st) return st.failure();

    // The chain of forms, in order.
    const NonSexedFirstForm first{v.parental, v.collected, v.uncollected, o.loci, v.iterations};
    if (Status st = checkNonSexedFirstForm(first); !st) return st.failure();
    auto names = std::make_unique<ParentageData>();
    TokenCache lociFile;
    if (Status st = readLocusNames(o.loci, *names, lociFile); !st) return st.failure();
    const int locusCount = names->locusCount;
    const std::string parents = o.parents.value_or("");
    const std::string sample = o.sample.value_or("");
    if (Status st = v.parental ? checkNonSexedParentalForm(parents, locusCount)
                               : checkNonSexedPreParentalForm(sample, locusCount);
        !st)
        return st.failure();
    if (v.uncollected != 0)
        if (Status st = checkNonSexedUncollectedForm(o.uncollectedSample.value_or(""), locusCount); !st)
            return st.failure();
    if (Status st = checkNonSexedParentTotals(first, parents, locusCount); !st) return st.failure();
    if (Status st =
            checkProductionAndStrategy(v.offspringCount, v.errorModel, v.criterion, v.startSize, false);
        !st)
        return st.failure();

    request.nonSexed = nonSexedSettings(o, v, *names);
    Result<LociChoice> choice = prepareRun(o, v.strategy, *names, folder);
    if (!choice) return choice.failure();
    request.nonSexed.loci = choice.value();
    if (folder == ProjectFolder::Create)
        noteServiceFileSize(request.nonSexed.writeServiceFile, v.strategy, locusCount, v.startSize,
                            v.offspringCount, v.iterations, notes);
    return request;
}

void recordCommand(SimulationRequest& request, const std::string& commandLine) {
    RunRecord& record = request.sexed ? request.sexedSettings.record : request.nonSexed.record;
    record.add("command", commandLine);
}

SimulationOutcome runSimulation(const SimulationRequest& request) {
    if (request.sexed) {
        SexedSimulationSettings s = request.sexedSettings;
        addLocusStatistics(s);
        return runSexedSimulation(s);
    }
    NonSexedSimulationSettings s = request.nonSexed;
    addLocusStatistics(s);
    return runNonSexedSimulation(s);
}

}  // namespace kivra
