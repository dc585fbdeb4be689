#include "cli/command_line.h"

#include <new>

#include "app/allocation_setup.h"
#include "app/exit_codes.h"
#include "app/interruption.h"
#include "app/project.h"
#include "command_line/help_formatter.h"
#include "command_line/help_text.h"
#include "command_line/simulate_command.h"
#include "model/run_record.h"

namespace kivra::cli {

using namespace command_line;
namespace {

// A first argument that is neither an option nor a subcommand: name it and the subcommands there are.
std::string unknownSubcommandMessage(const CLI::App& app, int argc, const char* const* argv) {
    if (argc < 2 || argv[1][0] == '-') return {};
    const std::string given = argv[1];
    std::string known;
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (sub->get_name() == given) return {};
        known += (known.empty() ? "" : ", ") + sub->get_name();
    }
    return "Unknown subcommand '" + given + "'; the subcommands are: " + known;
}

}  // namespace

CommandLine::CommandLine()
    : program_(std::string(ProductTitle) + " - " + std::string(ProgramPurpose), "kivra-cli") {
    useHelpFormatter(program_);
    program_.set_version_flag("--version", std::string(ProductTitle));
    program_.require_subcommand(1);
    program_.footer(helpFooter({ProgramSummary, InputFilesHelp, CommandHelpHint}));
    allocateCommand_ = addAllocateCommand(program_, allocate_);
    simulateCommand_ = addSimulateCommand(program_, simulate_);
    importCommand_ = addImportCommand(program_, import_);
    lociCommand_ = addLociCommand(program_, loci_);
}

int CommandLine::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (const std::string unknown = unknownSubcommandMessage(program_, argc, argv); !unknown.empty())
        return reportEnd(Failure{FailureKind::Usage, unknown + "\nRun with --help for more information."},
                         out, err);
    try {
        program_.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return program_.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return program_.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return program_.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        program_.exit(e, out, err);  // prints the error
        return exitCodeOf(FailureKind::Usage);
    }
    installInterruptHandlers();
    allocate_.commandLine = simulate_.commandLine = commandLineText(argc, argv);
    try {
        if (allocateCommand_->parsed()) return runAllocate(allocate_, out, err);
        if (simulateCommand_->parsed()) return runSimulate(simulate_, out, err);
        if (importCommand_->parsed()) return runImport(import_, out, err);
        if (lociCommand_->parsed()) return runLoci(loci_, out, err);
    } catch (const std::bad_alloc&) {
        return reportEnd(Failure{FailureKind::Memory, NotEnoughMemoryToRunMessage}, out, err);
    }
    return exitCodeOf(FailureKind::Usage);  // the parse requires a command
}

}  // namespace kivra::cli
