#pragma once

#include <ostream>

#include "app/simulate_options.h"

namespace kivra::cli {

// Checks the options and the setup chain in order, then runs the simulation. Messages go to err,
// the final message to out.
int runSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
