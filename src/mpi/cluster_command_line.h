#pragma once

#include <string>

#include "cli/manual_page.h"
#include "cli/simulate.h"

namespace CLI {
class App;
}

namespace kivra::mpi {

// The command line of kivra-mpi: its one command, simulate, made by the definitions of kivra-cli
// simulate and explained for the ranks of a job. The program runs it; its manual page is written from it.
// Returns the simulate command.
CLI::App* addClusterCommandLine(CLI::App& program, cli::SimulateOptions& options);

// The program's name and one line, for a CLI::App.
std::string clusterProgramDescription();

// What the manual page of kivra-mpi shows beside its command.
cli::ManualPageInfo kivraMpiManualPage(const std::string& examplesFolder);

}  // namespace kivra::mpi
