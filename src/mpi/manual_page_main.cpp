// Writes the manual page of kivra-mpi to standard output; the build installs it as kivra-mpi.1.
// Usage: kivra-mpi-manual-page EXAMPLES_FOLDER
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/exit_codes.h"
#include "mpi/cluster_command_line.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return kivra::reportFailure(
            {kivra::FailureKind::Usage, "usage: kivra-mpi-manual-page EXAMPLES_FOLDER"}, std::cerr);
    CLI::App program(kivra::mpi::clusterProgramDescription(), "kivra-mpi");
    kivra::SimulateOptions options;
    kivra::mpi::ClusterOptions cluster;
    kivra::mpi::addClusterCommandLine(program, options, cluster);
    kivra::command_line::writeManualPage(program, kivra::mpi::kivraMpiManualPage(argv[1]), std::cout);
    return std::cout.good() ? kivra::ExitCompleted : kivra::exitCodeOf(kivra::FailureKind::Write);
}
