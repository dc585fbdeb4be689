#include <array>
#include <memory>
#include <utility>

#include "allocation/loci_choice.h"
#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/progress_line.h"
#include "app/project.h"
#include "app/simulation_checks.h"
#include "app/simulation_preparation.h"
#include "app/simulation_request.h"
#include "input/locus_names.h"
#include "input/tokens.h"

namespace kivra {

bool SexedSimulateOptions::given() const {
    return males || females || maleSample || femaleSample || collectedMales || collectedFemales ||
           uncollectedMales || uncollectedFemales || uncollectedMaleSample || uncollectedFemaleSample;
}

namespace {

struct SexedValues {
    bool parental = false;
    double collectedMales = 0, collectedFemales = 0, uncollectedMales = 0, uncollectedFemales = 0;
    int offspringCount = 0, iterations = 1, tolerance = 2, startSize = 1;
    double errorModel[5] = {0, 0, 0, 0, 0};
    double criterion = 0.98;
    LociStrategy strategy = LociStrategy::YourChoice;
    std::array<bool, 4> keep{true, true, true, true};
    std::uint32_t seed = 0;
};

Failure usage(std::string message) {
    return {FailureKind::Usage, std::move(message)};
}

// The procedure from the files and samples given; non-sexed options are a usage failure.
Status readSexedProcedure(const SimulateOptions& o, SexedValues& v) {
    const SexedSimulateOptions& x = o.sexed;
    const std::pair<const char*, bool> nonSexedOptions[] = {
        {"--parents", o.parents.has_value()},
        {"--sample", o.sample.has_value()},
        {"--collected", o.collected.has_value()},
        {"--uncollected", o.uncollected.has_value()},
        {"--uncollected-sample", o.uncollectedSample.has_value()}};
    for (const auto& [name, given] : nonSexedOptions)
        if (given)
            return usage(std::string(name) +
                         " belongs to the non-sexed simulation and cannot be mixed with sexed options");
    const bool parentalFiles = x.males || x.females;
    const bool samples = x.maleSample || x.femaleSample || x.collectedMales || x.collectedFemales;
    if (parentalFiles && samples)
        return usage(
            "--males/--females and --male-sample/--female-sample/--collected-males/--collected-females "
            "exclude each other");
    if (parentalFiles && !(x.males && x.females)) return usage("--males FILE and --females FILE go together");
    if (!parentalFiles && !(x.maleSample && x.femaleSample))
        return usage("--males FILE --females FILE or --male-sample FILE --female-sample FILE is required");
    v.parental = parentalFiles;

    return {};
}

// The estimated numbers of parents, the criterion and the whole numbers of the run.
Status readSexedNumbers(const SimulateOptions& o, SexedValues& v) {
    const SexedSimulateOptions& x = o.sexed;
    struct Real {
        const char* option;
        const std::optional<std::string>& text;
        double* value;
    };
    for (const Real& r : {Real{"--collected-males", x.collectedMales, &v.collectedMales},
                          Real{"--collected-females", x.collectedFemales, &v.collectedFemales},
                          Real{"--uncollected-males", x.uncollectedMales, &v.uncollectedMales},
                          Real{"--uncollected-females", x.uncollectedFemales, &v.uncollectedFemales},
                          Real{"--criterion", o.criterion, &v.criterion}}) {
        if (!r.text) continue;
        const auto value = parseDouble(*r.text);
        if (!value) return usage(std::string(r.option) + ": '" + *r.text + "' is not a number");
        *r.value = *value;
        if (r.value != &v.criterion)
            if (std::string m = recordCapacityMessage(r.option, *r.text, *value); !m.empty()) return usage(m);
    }
    struct Integer {
        const char* option;
        const std::string& text;
        int* value;
    };
    const std::string startSize = o.startSize.value_or("1");
    for (const Integer& n : {Integer{"--offspring-count", o.offspringCount, &v.offspringCount},
                             Integer{"--iterations", o.iterations, &v.iterations},
                             Integer{"--tolerance", o.tolerance, &v.tolerance},
                             Integer{"--start-size", startSize, &v.startSize}}) {
        const auto value = parseInteger(n.text);
        if (!value) return usage(std::string(n.option) + ": '" + n.text + "' is not an integer");
        *n.value = *value;
        if (n.value == &v.offspringCount)
            if (std::string m = recordCapacityMessage(n.option, n.text, *value); !m.empty()) return usage(m);
    }
    return {};
}

// A sample of uncollected parents goes with a number of them that is not 0, and only then.
Status checkUncollectedSamples(const SexedSimulateOptions& x, const SexedValues& v) {
    if (v.uncollectedMales != 0 && !x.uncollectedMaleSample)
        return usage("--uncollected-male-sample FILE is required when --uncollected-males is not 0");
    if (v.uncollectedFemales != 0 && !x.uncollectedFemaleSample)
        return usage("--uncollected-female-sample FILE is required when --uncollected-females is not 0");
    if (v.uncollectedMales == 0 && x.uncollectedMaleSample)
        return usage(
            "--uncollected-male-sample does not apply while --uncollected-males is 0: no uncollected male "
            "is generated");
    if (v.uncollectedFemales == 0 && x.uncollectedFemaleSample)
        return usage(
            "--uncollected-female-sample does not apply while --uncollected-females is 0: no uncollected "
            "female is generated");

    return {};
}

// The option values, or a usage failure.
Result<SexedValues> sexedValues(const SimulateOptions& o) {
    SexedValues v;
    if (Status st = readSexedProcedure(o, v); !st) return st.failure();
    if (Status st = readSexedNumbers(o, v); !st) return st.failure();
    if (Status st = checkUncollectedSamples(o.sexed, v); !st) return st.failure();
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
        static const char* const Classes[] = {"mcfc", "mcfu", "mufc", "mufu"};
        for (const std::string& name : splitNames(*o.noPartial)) {
            int k = 0;
            while (k < 4 && name != Classes[k]) ++k;
            if (k == 4) return usage("--no-partial: '" + name + "' is not one of mcfc, mcfu, mufc, mufu");
            v.keep[k] = false;
        }
    }
    const Result<std::uint32_t> seed = seedOfOptions(o);
    if (!seed) return seed.failure();
    v.seed = seed.value();
    return v;
}

SexedSimulationSettings sexedSettings(const SimulateOptions& o, const SexedValues& v,
                                      const ParentageData& names) {
    const SexedSimulateOptions& x = o.sexed;
    SexedSimulationSettings s;
    s.procedure = v.parental ? SexedProcedure::Parental : SexedProcedure::PreParental;
    s.maleParentsFile = x.males.value_or("");
    s.femaleParentsFile = x.females.value_or("");
    s.maleSampleFile = x.maleSample.value_or("");
    s.femaleSampleFile = x.femaleSample.value_or("");
    s.uncollectedMaleSampleFile = x.uncollectedMaleSample.value_or("");
    s.uncollectedFemaleSampleFile = x.uncollectedFemaleSample.value_or("");
    s.lociFile = o.loci;
    for (int l = 0; l < names.locusCount; ++l) s.locusNames.push_back(names.locusNames[l]);
    s.estCollectedMales = v.collectedMales;
    s.estUncollectedMales = v.uncollectedMales;
    s.estCollectedFemales = v.collectedFemales;
    s.estUncollectedFemales = v.uncollectedFemales;
    s.iterations = v.iterations;
    s.pseudoOffspringCount = v.offspringCount;
    s.pMinus2 = v.errorModel[0];
    s.pMinus1 = v.errorModel[1];
    s.pFocal = v.errorModel[2];
    s.pPlus1 = v.errorModel[3];
    s.pPlus2 = v.errorModel[4];
    s.maxOffsetTolerance = v.tolerance;
    s.keepTransmission = !o.noMatrices;
    s.keepPartial = v.keep;
    s.strategy = v.strategy;
    s.criterion = v.criterion;
    s.startSize = v.startSize;
    s.paths = sexedSimulationPaths(o.project);
    s.writeServiceFile = serviceFileKept(o, v.strategy);
    s.seed = v.seed;
    s.threads = threadsFrom(o.threads);
    s.progress = terminalSimulationProgress();
    return s;
}

}  // namespace

Result<SexedSimulationSettings> prepareSexedSimulation(const SimulateOptions& o, ProjectFolder folder,
                                                       std::ostream& notes) {
    const Result<SexedValues> values = sexedValues(o);
    if (!values) return values.failure();
    const SexedValues& v = values.value();
    if (Status st = checkProjectName(o.project); !st) return st.failure();
    const SexedSimulateOptions& x = o.sexed;
    const SexedFirstForm first{v.parental,           v.collectedMales, v.uncollectedMales, v.collectedFemales,
                               v.uncollectedFemales, o.loci,           v.iterations};
    if (Status st = checkSexedFirstForm(first); !st) return st.failure();
    auto names = std::make_unique<ParentageData>();
    TokenCache lociFile;
    if (Status st = readLocusNames(o.loci, *names, lociFile); !st) return st.failure();
    const int locusCount = names->locusCount;
    const std::string males = x.males.value_or(""), females = x.females.value_or("");
    if (Status st = v.parental ? checkSexedParentalForm(males, females, locusCount)
                               : checkSexedPreParentalForm(x.maleSample.value_or(""),
                                                           x.femaleSample.value_or(""), locusCount);
        !st)
        return st.failure();
    if (v.uncollectedMales != 0)
        if (Status st = checkUncollectedMalesForm(x.uncollectedMaleSample.value_or(""), locusCount); !st)
            return st.failure();
    if (v.uncollectedFemales != 0)
        if (Status st = checkUncollectedFemalesForm(x.uncollectedFemaleSample.value_or(""), locusCount); !st)
            return st.failure();
    if (Status st = checkSexedParentTotals(first, males, females, locusCount); !st) return st.failure();
    if (Status st =
            checkProductionAndStrategy(v.offspringCount, v.errorModel, v.criterion, v.startSize, true);
        !st)
        return st.failure();

    SexedSimulationSettings settings = sexedSettings(o, v, *names);
    Result<LociChoice> choice = prepareRun(o, v.strategy, *names, folder);
    if (!choice) return choice.failure();
    settings.loci = choice.value();
    if (folder == ProjectFolder::Create)
        noteServiceFileSize(settings.writeServiceFile, v.strategy, locusCount, v.startSize, v.offspringCount,
                            v.iterations, notes);
    return settings;
}

}  // namespace kivra
