// Writes the manual page of kivra-mpi to standard output; the build installs it as kivra-mpi.1.
// Usage: kivra-mpi-manual-page EXAMPLES_FOLDER
#include <CLI/CLI.hpp>
#include <iostream>

#include "mpi/cluster_command_line.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kivra-mpi-manual-page EXAMPLES_FOLDER\n";
        return 2;
    }
    CLI::App program(kivra::mpi::clusterProgramDescription(), "kivra-mpi");
    kivra::SimulateOptions options;
    kivra::mpi::ClusterOptions cluster;
    kivra::mpi::addClusterCommandLine(program, options, cluster);
    kivra::command_line::writeManualPage(program, kivra::mpi::kivraMpiManualPage(argv[1]), std::cout);
    return std::cout.good() ? 0 : 1;
}
