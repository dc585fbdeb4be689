#pragma once

#include "app/simulate_options.h"

namespace CLI {
class App;
}

namespace kivra::command_line {

// The `simulate` command of kivra-cli (kivra-mpi has the same), its options read into options.
CLI::App* addSimulateCommand(CLI::App& app, SimulateOptions& options);

}  // namespace kivra::command_line
