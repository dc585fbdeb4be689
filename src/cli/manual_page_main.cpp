// Writes the manual page of kivra-cli to standard output; the build installs it as kivra-cli.1.
// Usage: kivra-cli-manual-page EXAMPLES_FOLDER
#include <iostream>

#include "app/exit_codes.h"
#include "app/project.h"
#include "cli/command_line.h"
#include "cli/kivra_cli_page.h"
#include "command_line/help_text.h"
#include "command_line/manual_page.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return kivra::reportFailure(
            {kivra::FailureKind::Usage, "usage: kivra-cli-manual-page EXAMPLES_FOLDER"}, std::cerr);
    const kivra::cli::CommandLine commandLine;
    kivra::command_line::ManualPageInfo info = kivra::cli::kivraCliManualPage(argv[1]);
    info.title = kivra::ProductTitle;
    info.purpose = kivra::command_line::ProgramPurpose;
    kivra::command_line::writeManualPage(commandLine.program(), info, std::cout);
    return std::cout.good() ? kivra::ExitCompleted : kivra::exitCodeOf(kivra::FailureKind::Write);
}
