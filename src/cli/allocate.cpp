#include "cli/allocate.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "allocation/confidence_levels.h"
#include "allocation/loci_choice.h"
#include "app/allocation_setup.h"
#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/pedigree_table_path.h"
#include "app/progress_line.h"
#include "app/project.h"
#include "app/simulation_preparation.h"
#include "command_line/help_formatter.h"
#include "command_line/help_text.h"
#include "input/locus_names.h"
#include "input/tokens.h"
#include "model/project_lock.h"

namespace kivra::cli {

using namespace command_line;

namespace {

constexpr std::string_view AllocateHelp =
    "Non-sexed allocation: --parents FILE, pairs formed within it. Sexed allocation: --males FILE "
    "--females FILE, pairs formed male x female. The results go to the folder --project NAME: \"Max like "
    "pairs.txt\", \"Allocation results.xls\", \"Transmision matrices.xls\", \"Service file.xls\", "
    "\"Locus statistics.tsv\" (the table of kivra-cli loci for the parents and offspring) and, with "
    "--sequence, \"Sequence results.xls\".";

}  // namespace

CLI::App* addAllocateCommand(CLI::App& app, AllocateOptions& o) {
    CLI::App* cmd =
        app.add_subcommand("allocate", "Allocate offspring to their most likely pair of collected parents");
    setSynopsis(*cmd,
                {"(--parents FILE | --males FILE --females FILE) --offspring FILE --loci FILE --project NAME "
                 "[--tolerance N] [--use NAMES | --sequence NAMES] [--no-text] [--no-spreadsheet] "
                 "[--no-matrices] [--threads N] [--table FILE] [--confidence SIMULATION]"});
    auto* parents = cmd->add_option("--parents", o.parents, "Collected parents file (non-sexed allocation)")
                        ->type_name("FILE");
    auto* males = cmd->add_option("--males", o.males, "Collected male parents file (sexed allocation)")
                      ->type_name("FILE");
    auto* females =
        cmd->add_option("--females", o.females, "Collected female parents file (sexed allocation)")
            ->type_name("FILE");
    parents->excludes(males)->excludes(females);
    males->needs(females);
    females->needs(males);
    cmd->add_option("--offspring", o.offspring, "Offspring file")->type_name("FILE")->required();
    cmd->add_option("--loci", o.loci, "Names of loci file")->type_name("FILE")->required();
    cmd->add_option("--project", o.project, "Project folder, created in the current folder")
        ->type_name("NAME")
        ->required();
    cmd->add_option("--tolerance", o.tolerance, "Maximal offset tolerance in repeat units (default 2)")
        ->type_name("N");
    auto* use = cmd->add_option("--use", o.use, "Loci to use, NAME[,NAME...] (default: all loci)")
                    ->type_name("NAMES");
    auto* sequence = cmd->add_option("--sequence", o.sequence,
                                     "Cumulative sequence: every locus named once, NAME[,NAME...] in order")
                         ->type_name("NAMES");
    use->excludes(sequence);
    cmd->add_flag("--no-text", o.noText, "Do not keep \"Max like pairs.txt\"");
    cmd->add_flag("--no-spreadsheet", o.noSpreadsheet, "Do not keep \"Allocation results.xls\"");
    cmd->add_flag("--no-matrices", o.noMatrices, "Do not keep \"Transmision matrices.xls\"");
    cmd->add_option("--threads", o.threads, "Worker threads (default: KIVRA_THREADS or all cores)")
        ->type_name("N");
    cmd->add_option(
           "--table", o.table,
           "Also write a pedigree table: one tab-separated row per offspring with its parents, their "
           "decisions and error loci, the pass, the log likelihood and delta to the best other pair")
        ->type_name("FILE");
    cmd->add_option("--confidence", o.confidence,
                    "Confidence levels of the named parents, from the critical values of a simulation of "
                    "this study (its project folder, or its Confidence.tsv): a confidence column per parent "
                    "in the pedigree table, and the assignment rates")
        ->type_name("SIMULATION");
    cmd->footer(helpFooter({AllocateHelp, InputFilesHelp, GroupsHelp, ExitStatusHelp}));
    cmd->callback([&o, cmd] {
        if (o.parents.empty() && !cmd->count("--parents") && !cmd->count("--males"))
            throw CLI::RequiredError("--parents or --males/--females");
        if (cmd->count("--threads") && o.threads < 1)
            throw CLI::ValidationError("--threads must be at least 1");
        o.tableGiven = cmd->count("--table") > 0;
    });
    return cmd;
}

namespace {

Failure inputFailure(std::string message) {
    return {FailureKind::Input, std::move(message)};
}

// The settings of the run from the options, before any input file is read.
Result<RunSettings> allocationSettings(const AllocateOptions& o) {
    if (Status st = checkProjectName(o.project); !st) return st.failure();
    const auto tolerance = parseInteger(o.tolerance);
    if (!tolerance) return inputFailure(IntegerFieldMessage);

    RunSettings s;
    s.sexed = !o.males.empty() || !o.females.empty();
    s.parentsFile = o.parents;
    s.maleParentsFile = o.males;
    s.femaleParentsFile = o.females;
    s.offspringFile = o.offspring;
    s.lociFile = o.loci;
    s.maxOffsetTolerance = *tolerance;
    s.keepResultsText = !o.noText;
    s.keepSpreadsheet = !o.noSpreadsheet;
    s.keepMatrices = !o.noMatrices;
    s.paths = allocationOutputPaths(o.project);
    s.threads = threadsFrom(o.threads);
    s.pedigreeTable = o.table;
    s.progress = terminalProgress();
    if (!o.confidence.empty()) {
        auto table = std::make_shared<ConfidenceTable>();
        if (Status st = loadConfidenceTable(o.confidence, *table, s.confidenceFile); !st) return st.failure();
        s.confidence = std::move(table);
    }
    if (o.tableGiven || !o.table.empty()) {
        Result<std::string> table = pedigreeTableFile(o.table, s);
        if (!table) return table.failure();
        s.pedigreeTable = std::move(table.value());
    }
    s.record.add("command", o.commandLine);
    return s;
}

// The checks of the setup form and the loci choice, then the project folder and the data of the run.
// The warnings about the input go to err.
Status confirmAllocation(const AllocateOptions& o, RunSettings& s, ParentageData& data, std::ostream& err) {
    TokenCache setupFiles;  // the checks and the locus names see one reading of each file
    std::shared_ptr<const ParentageData> records;
    if (Status check = checkAllocationSetup(s, setupFiles, &records); !check) return check;
    auto names = std::make_unique<ParentageData>();
    if (Status st = readLocusNames(s.lociFile, *names, setupFiles); !st) return st;
    if (Status st = lociChoiceFromNames(o.use, o.sequence, o.loci, *names, s.loci); !st) return st;
    if (!choosesSomeLocus(s.loci, names->locusCount)) return inputFailure(NoLocusChosenMessage);
    for (const std::string& warning : allocationSetupWarnings(s, setupFiles)) err << warning << '\n';
    if (Status st = confirmAllocationSetup(o.project, s.lociFile, data, setupFiles); !st) return st;
    // The run starts at once: its locus statistics describe what the checks read.
    s.checkedRecords = std::make_shared<const CheckedRecords>(CheckedRecords{std::move(records), setupFiles});
    return {};
}

// How the run ended: when it completed, its warnings on err, its report and final message on out;
// else its failure.
Status allocationEnd(const AllocationOutcome& outcome, std::ostream& out, std::ostream& err) {
    if (outcome.result != RunResult::Completed) return runEnd(outcome.result, outcome.message);
    for (const std::string& w : outcome.warnings) err << w << '\n';
    for (const std::string& line : outcome.report) out << line << '\n';
    out << outcome.message << '\n';
    return {};
}

// The checks, then the run in the locked project folder.
Status allocate(const AllocateOptions& o, std::ostream& out, std::ostream& err) {
    Result<RunSettings> settings = allocationSettings(o);
    if (!settings) return settings.failure();
    RunSettings& s = settings.value();
    auto data = std::make_unique<ParentageData>();
    std::error_code ec;
    const bool folderMade = !std::filesystem::exists(o.project, ec);
    if (Status st = confirmAllocation(o, s, *data, err); !st) return st;
    ProjectLock lock;
    if (Status st = lock.acquire(o.project, o.project); !st) return st;
    const AllocationOutcome outcome = runAllocation(*data, std::move(s));
    lock.release();
    // A simulation that does not fit is refused before any result.
    if (outcome.result == RunResult::InputError) removeFolderOfRefusedRun(o.project, folderMade);
    return allocationEnd(outcome, out, err);
}

}  // namespace

int runAllocate(const AllocateOptions& o, std::ostream& out, std::ostream& err) {
    return reportEnd(allocate(o, out, err), out, err);
}

}  // namespace kivra::cli
