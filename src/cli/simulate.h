#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/simulate_sexed.h"

namespace CLI {
class App;
}

namespace kivra::cli {

// The options of `kivra-cli simulate` as given; numbers stay text until they are checked.
struct SimulateOptions {
    std::optional<std::string> parents;  // parental procedure
    std::optional<std::string> sample;   // pre-parental procedure
    std::string collected = "0";         // estimated pseudo-collected parents
    std::string uncollected = "0";
    std::optional<std::string> uncollectedSample;
    std::string loci, project;
    std::string offspringCount = "0";
    std::string iterations = "1";
    std::string errorModel;
    std::string tolerance = "2";
    std::optional<std::string> strategy;
    std::optional<std::string> use, sequence;
    std::string startSize = "1";
    std::string criterion = "0.98";
    bool noMatrices = false;
    bool noServiceFile = false;
    std::optional<std::string> noPartial;  // classes by collected parents: 2,1,0
    std::optional<std::string> seed;
    int threads = 0;
    SexedSimulateOptions sexed;
};

CLI::App* addSimulateCommand(CLI::App& app, SimulateOptions& options);

// Checks the options and the setup chain in order, then runs the simulation. Messages go to err,
// the final message to out.
int runSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
