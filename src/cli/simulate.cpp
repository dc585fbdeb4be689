#include "cli/simulate.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

#include "allocation/loci_choice.h"
#include "app/project.h"
#include "app/simulation_checks.h"
#include "cli/allocate.h"
#include "cli/help_formatter.h"
#include "cli/help_text.h"
#include "cli/option_values.h"
#include "cli/progress_line.h"
#include "cli/simulate_common.h"
#include "cli/simulate_sexed.h"
#include "input/locus_names.h"
#include "input/tokens.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"

namespace kivra::cli {
namespace {

constexpr std::string_view SimulateHelp =
    "Parental procedure: --parents FILE holds the real collected parents. Pre-parental procedure: --sample "
    "FILE --collected N generates N pseudo-collected parents at each iteration from the allele frequencies "
    "of the sample. Uncollected parents are generated the same way from --uncollected-sample. Each "
    "iteration produces pseudo-offspring of known parents, allocates them and scores the allocations; the "
    "results go to the folder --project NAME (\"Summary.xls\" first).";

constexpr std::string_view SimulateExample =
    "Example:\n"
    "  kivra-cli simulate --parents parents.txt --uncollected 50 --uncollected-sample sample.txt \\\n"
    "    --loci loci.txt --project trial --offspring-count 100 --iterations 20 \\\n"
    "    --error-model 0.002,0.008,0.98,0.008,0.002 --seed 7";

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

struct Usage {
    std::string message;  // empty: the options are usable
};

Usage parseNonSexed(const SimulateOptions& o, NonSexedValues& v) {
    if (o.parents && o.sample) return {"--parents and --sample exclude each other"};
    if (!o.parents && !o.sample) return {"--parents FILE or --sample FILE is required"};
    v.parental = o.parents.has_value();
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
            if (!read) return {std::string(n.option) + ": '" + n.text + "' is not a number"};
            value = *n.real = *read;
        } else {
            const auto read = parseInteger(n.text);
            if (!read) return {std::string(n.option) + ": '" + n.text + "' is not an integer"};
            value = *n.integer = *read;
        }
        if (n.records)
            if (std::string m = recordCapacityMessage(n.option, n.text, value); !m.empty()) return {m};
    }
    if (v.uncollected != 0 && !o.uncollectedSample)
        return {"--uncollected-sample FILE is required when --uncollected is not 0"};
    if (v.parental && o.collected)
        return {
            "--collected does not apply with --parents: the collected parents are those of the file "
            "(--collected goes with --sample)"};
    if (v.uncollected == 0 && o.uncollectedSample)
        return {
            "--uncollected-sample does not apply while --uncollected is 0: no uncollected parent is "
            "generated"};

    const std::vector<std::string> probabilities = splitNames(o.errorModel);
    if (probabilities.size() != 5) return {"--error-model takes five probabilities: P-2,P-1,P0,P+1,P+2"};
    for (int k = 0; k < 5; ++k) {
        const auto value = parseDouble(probabilities[k]);
        if (!value) return {"--error-model: '" + probabilities[k] + "' is not a number"};
        v.errorModel[k] = *value;
    }

    if (std::string m = parseStrategy(o, v.strategy); !m.empty()) return {m};
    if (std::string m = inapplicableStrategyOptions(o, v.strategy); !m.empty()) return {m};

    if (o.noPartial) {
        for (const std::string& name : splitNames(*o.noPartial)) {
            if (name != "2" && name != "1" && name != "0")
                return {"--no-partial: '" + name + "' is not 2, 1 or 0 (collected parents)"};
            v.keep[2 - (name[0] - '0')] = false;
        }
    }
    if (std::string m = parseSeed(o, v.seed); !m.empty()) return {m};
    return {};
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

CLI::App* addSimulateCommand(CLI::App& app, SimulateOptions& o) {
    CLI::App* cmd = app.add_subcommand(
        "simulate", "Simulate pseudo-offspring of known parents and measure how often allocation is correct");
    setSynopsis(
        *cmd,
        {"(--parents FILE | --sample FILE --collected N) [--uncollected N --uncollected-sample FILE] "
         "--loci FILE --project NAME --offspring-count N [--iterations N] --error-model P-2,P-1,P0,P+1,P+2 "
         "[--tolerance N] [--strategy choice|sequence|all-subsets|minimal-subsets] "
         "[--use NAMES | --sequence NAMES] [--start-size N] [--criterion X] [--no-matrices] "
         "[--no-partial CLASSES] [--service-file | --no-service-file] [--seed N] [--threads N]",
         "(--males FILE --females FILE | --male-sample FILE --female-sample FILE --collected-males N "
         "--collected-females N) [--uncollected-males N --uncollected-male-sample FILE] "
         "[--uncollected-females N --uncollected-female-sample FILE] --loci FILE --project NAME "
         "--offspring-count N --error-model P-2,P-1,P0,P+1,P+2 [OPTIONS]"});
    cmd->add_option("--parents", o.parents, "Collected parents file (parental procedure)")->type_name("FILE");
    cmd->add_option("--sample", o.sample, "Sample file to generate pseudo-collected parents (pre-parental)")
        ->type_name("FILE");
    cmd->add_option("--collected", o.collected,
                    "Estimated number of pseudo-collected parents, 0 or more (default 0)")
        ->type_name("N");
    cmd->add_option("--uncollected", o.uncollected,
                    "Estimated number of uncollected parents, 0 or more (default 0)")
        ->type_name("N");
    cmd->add_option("--uncollected-sample", o.uncollectedSample,
                    "Sample file to generate uncollected parents (needed when --uncollected is not 0)")
        ->type_name("FILE");
    cmd->add_option("--loci", o.loci, "Names of loci file")->type_name("FILE")->required();
    cmd->add_option("--project", o.project, "Project folder, created in the current folder")
        ->type_name("NAME")
        ->required();
    cmd->add_option("--offspring-count", o.offspringCount,
                    "Pseudo-offspring generated at each iteration, at least 1")
        ->type_name("N");
    cmd->add_option("--iterations", o.iterations,
                    "Number of iterations: 1 to 999 non-sexed, 1 to 1000 sexed (default 1)")
        ->type_name("N");
    cmd->add_option(
           "--error-model", o.errorModel,
           "Production error: the probabilities of reading an allele 2 and 1 units below, on, 1 and 2 "
           "units above the true allele, each 0 to 1, summing to 1")
        ->type_name("P-2,P-1,P0,P+1,P+2")
        ->required();
    cmd->add_option("--tolerance", o.tolerance, "Maximal offset tolerance in repeat units (default 2)")
        ->type_name("N");
    cmd->add_option("--strategy", o.strategy,
                    "Loci: choice (default), sequence, all-subsets or minimal-subsets")
        ->type_name("STRATEGY");
    cmd->add_option("--use", o.use, "Your choice of loci, NAME[,NAME...] (default: all loci)")
        ->type_name("NAMES");
    cmd->add_option("--sequence", o.sequence, "Cumulative sequence: every locus named once, in order")
        ->type_name("NAMES");
    cmd->add_option("--start-size", o.startSize,
                    "Subset strategies: number of loci to start with, at least 1 (default 1)")
        ->type_name("N");
    cmd->add_option("--criterion", o.criterion,
                    "Minimal subsets: correctness criterion, 0 to 1 (default 0.98)")
        ->type_name("X");
    cmd->add_flag("--no-matrices", o.noMatrices, "Do not keep \"Iterations - transmission matrices.xls\"");
    cmd->add_option("--no-partial", o.noPartial,
                    "Do not keep the partial results of these classes: by collected parents 2,1,0 "
                    "(non-sexed), or mcfc,mcfu,mufc,mufu (sexed)")
        ->type_name("CLASSES");
    cmd->add_flag("--service-file", o.serviceFile,
                  "Subset strategies: also write \"Service file.xls\" (one trace per pseudo-offspring, "
                  "iteration and subset: often many gigabytes)");
    cmd->add_flag("--no-service-file", o.noServiceFile,
                  "Choice and sequence: leave out \"Service file.xls\" (one trace per pseudo-offspring and "
                  "iteration)");
    cmd->add_option("--seed", o.seed,
                    "Seed of the random source, 0 to 4294967295 (default: the clock in seconds, printed)")
        ->type_name("N");
    cmd->add_option("--threads", o.threads,
                    "Worker threads, at least 1 (default: KIVRA_THREADS or all cores)")
        ->type_name("N");
    addSexedSimulateOptions(*cmd, o.sexed);
    cmd->footer(helpFooter({SimulateHelp, SimulateExample, InputFilesHelp, ExitStatusHelp}));
    cmd->callback([&o, cmd] {
        if (cmd->count("--threads") && o.threads < 1)
            throw CLI::ValidationError("--threads must be at least 1");
    });
    return cmd;
}

int prepareSimulation(const SimulateOptions& o, SimulationRequest& request, ProjectFolder folder,
                      std::ostream& err) {
    request.sexed = o.sexed.given();
    if (request.sexed) return prepareSexedSimulation(o, request.sexedSettings, folder, err);
    NonSexedValues v;
    if (const Usage u = parseNonSexed(o, v); !u.message.empty()) {
        err << u.message << '\n';
        return ExitUsageError;
    }
    if (const std::string m = checkProjectName(o.project); !m.empty()) {
        err << m << '\n';
        return ExitInputError;
    }

    // The chain of forms, in order.
    const NonSexedFirstForm first{v.parental, v.collected, v.uncollected, o.loci, v.iterations};
    if (failed(checkNonSexedFirstForm(first), err)) return ExitInputError;
    auto names = std::make_unique<ParentageData>();
    TokenCache lociFile;
    if (Status st = readLocusNames(o.loci, *names, lociFile); !st) {
        err << st.message() << '\n';
        return ExitInputError;
    }
    const int locusCount = names->locusCount;
    const std::string parents = o.parents.value_or("");
    const std::string sample = o.sample.value_or("");
    if (failed(v.parental ? checkNonSexedParentalForm(parents, locusCount)
                          : checkNonSexedPreParentalForm(sample, locusCount),
               err))
        return ExitInputError;
    if (v.uncollected != 0 &&
        failed(checkNonSexedUncollectedForm(o.uncollectedSample.value_or(""), locusCount), err))
        return ExitInputError;
    if (failed(checkNonSexedParentTotals(first, parents, locusCount), err)) return ExitInputError;
    if (const int code =
            checkProductionAndStrategy(v.offspringCount, v.errorModel, v.criterion, v.startSize, false, err))
        return code;

    request.nonSexed = nonSexedSettings(o, v, *names);
    if (const int code = prepareRun(o, v.strategy, *names, request.nonSexed.loci, folder, err)) return code;
    if (folder == ProjectFolder::Create)
        noteServiceFileSize(request.nonSexed.writeServiceFile, v.strategy, locusCount, v.startSize,
                            v.offspringCount, v.iterations, err);
    return 0;
}

SimulationOutcome runSimulation(const SimulationRequest& request) {
    return request.sexed ? runSexedSimulation(request.sexedSettings)
                         : runNonSexedSimulation(request.nonSexed);
}

int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    SimulationRequest request;
    std::error_code ec;
    const bool folderMade = !std::filesystem::exists(o.project, ec);
    if (const int code = prepareSimulation(o, request, ProjectFolder::Create, err)) return code;
    printClockSeed(o, request.sexed ? request.sexedSettings.seed : request.nonSexed.seed, out);
    const SimulationOutcome outcome = runSimulation(request);
    if (outcome.result == SimulationResult::Error) removeFolderOfRefusedRun(o.project, folderMade);
    return reportOutcome(outcome, out, err);
}

}  // namespace kivra::cli
