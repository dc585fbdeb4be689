#pragma once

#include <string>

#include "app/simulation_request.h"
#include "command_line/manual_page.h"
#include "mpi/silence_watch.h"

namespace CLI {
class App;
}

namespace kivra::mpi {

// The command line of kivra-mpi: its one command, simulate, made by the definitions of kivra-cli
// simulate and explained for the ranks of a job. The program runs it; its manual page is written from it.
// Returns the simulate command.
// The options of kivra-mpi simulate beside those of kivra-cli simulate.
struct ClusterOptions {
    int rankTimeoutSeconds = DefaultRankTimeoutSeconds;  // --rank-timeout
};

CLI::App* addClusterCommandLine(CLI::App& program, SimulateOptions& options, ClusterOptions& cluster);

// The program's name and one line, for a CLI::App.
std::string clusterProgramDescription();

// What the manual page of kivra-mpi shows beside its command.
command_line::ManualPageInfo kivraMpiManualPage(const std::string& examplesFolder);

}  // namespace kivra::mpi
