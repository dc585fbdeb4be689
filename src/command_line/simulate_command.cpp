#include "command_line/simulate_command.h"

#include <CLI/CLI.hpp>

#include "command_line/help_formatter.h"
#include "command_line/help_text.h"

namespace kivra::command_line {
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

void addSexedSimulateOptions(CLI::App& cmd, SexedSimulateOptions& o) {
    auto* group = cmd.add_option_group("Sexed simulation");
    group->add_option("--males", o.males, "Collected male parents file (sexed, parental procedure)")
        ->type_name("FILE");
    group->add_option("--females", o.females, "Collected female parents file (sexed, parental procedure)")
        ->type_name("FILE");
    group
        ->add_option("--male-sample", o.maleSample,
                     "Sample file to generate pseudo-collected males (sexed, pre-parental)")
        ->type_name("FILE");
    group
        ->add_option("--female-sample", o.femaleSample,
                     "Sample file to generate pseudo-collected females (sexed, pre-parental)")
        ->type_name("FILE");
    group
        ->add_option("--collected-males", o.collectedMales,
                     "Estimated number of pseudo-collected males, 0 or more")
        ->type_name("N");
    group
        ->add_option("--collected-females", o.collectedFemales,
                     "Estimated number of pseudo-collected females, 0 or more")
        ->type_name("N");
    group
        ->add_option("--uncollected-males", o.uncollectedMales,
                     "Estimated number of uncollected males, 0 or more (default 0)")
        ->type_name("N");
    group
        ->add_option("--uncollected-male-sample", o.uncollectedMaleSample,
                     "Sample file to generate uncollected males (needed when --uncollected-males is not 0)")
        ->type_name("FILE");
    group
        ->add_option("--uncollected-females", o.uncollectedFemales,
                     "Estimated number of uncollected females, 0 or more (default 0)")
        ->type_name("N");
    group
        ->add_option(
            "--uncollected-female-sample", o.uncollectedFemaleSample,
            "Sample file to generate uncollected females (needed when --uncollected-females is not 0)")
        ->type_name("FILE");
}

// The parents of a non-sexed run: collected, pseudo-collected, uncollected.
void addParentOptions(CLI::App& cmd, SimulateOptions& o) {
    cmd.add_option("--parents", o.parents, "Collected parents file (parental procedure)")->type_name("FILE");
    cmd.add_option("--sample", o.sample, "Sample file to generate pseudo-collected parents (pre-parental)")
        ->type_name("FILE");
    cmd.add_option("--collected", o.collected,
                   "Estimated number of pseudo-collected parents, 0 or more (default 0)")
        ->type_name("N");
    cmd.add_option("--uncollected", o.uncollected,
                   "Estimated number of uncollected parents, 0 or more (default 0)")
        ->type_name("N");
    cmd.add_option("--uncollected-sample", o.uncollectedSample,
                   "Sample file to generate uncollected parents (needed when --uncollected is not 0)")
        ->type_name("FILE");
}

// The loci file, the project and the figures of the run.
void addRunOptions(CLI::App& cmd, SimulateOptions& o) {
    cmd.add_option("--loci", o.loci, "Names of loci file")->type_name("FILE")->required();
    cmd.add_option("--project", o.project, "Project folder, created in the current folder")
        ->type_name("NAME")
        ->required();
    cmd.add_option("--offspring-count", o.offspringCount,
                   "Pseudo-offspring generated at each iteration, at least 1")
        ->type_name("N");
    cmd.add_option("--iterations", o.iterations,
                   "Number of iterations: 1 to 999 non-sexed, 1 to 1000 sexed (default 1)")
        ->type_name("N");
    cmd.add_option(
           "--error-model", o.errorModel,
           "Production error: the probabilities of reading an allele 2 and 1 units below, on, 1 and 2 "
           "units above the true allele, each 0 to 1, summing to 1")
        ->type_name("P-2,P-1,P0,P+1,P+2")
        ->required();
    cmd.add_option("--tolerance", o.tolerance, "Maximal offset tolerance in repeat units (default 2)")
        ->type_name("N");
}

// Which loci the run uses, and how it chooses them.
void addLociOptions(CLI::App& cmd, SimulateOptions& o) {
    cmd.add_option("--strategy", o.strategy,
                   "Loci: choice (default), sequence, all-subsets or minimal-subsets")
        ->type_name("STRATEGY");
    cmd.add_option("--use", o.use, "Your choice of loci, NAME[,NAME...] (default: all loci)")
        ->type_name("NAMES");
    cmd.add_option("--sequence", o.sequence, "Cumulative sequence: every locus named once, in order")
        ->type_name("NAMES");
    cmd.add_option("--start-size", o.startSize,
                   "Subset strategies: number of loci to start with, at least 1 (default 1)")
        ->type_name("N");
    cmd.add_option("--criterion", o.criterion,
                   "Minimal subsets: correctness criterion, 0 to 1 (default 0.98)")
        ->type_name("X");
}

// The result files to leave out or to add.
void addResultFileOptions(CLI::App& cmd, SimulateOptions& o) {
    cmd.add_flag("--no-matrices", o.noMatrices, "Do not keep \"Iterations - transmission matrices.xls\"");
    cmd.add_option("--no-partial", o.noPartial,
                   "Do not keep the partial results of these classes: by collected parents 2,1,0 "
                   "(non-sexed), or mcfc,mcfu,mufc,mufu (sexed)")
        ->type_name("CLASSES");
    cmd.add_flag("--service-file", o.serviceFile,
                 "Subset strategies: also write \"Service file.xls\" (one trace per pseudo-offspring, "
                 "iteration and subset: often many gigabytes)");
    cmd.add_flag("--no-service-file", o.noServiceFile,
                 "Choice and sequence: leave out \"Service file.xls\" (one trace per pseudo-offspring and "
                 "iteration)");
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
    addParentOptions(*cmd, o);
    addRunOptions(*cmd, o);
    addLociOptions(*cmd, o);
    addResultFileOptions(*cmd, o);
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

}  // namespace kivra::command_line
