#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/exit_codes.h"

namespace CLI {
class App;
}

namespace kivra::cli {

struct AllocateOptions {
    std::string parents, males, females, offspring, loci, project;
    bool projectGiven = false;
    std::string tolerance = "2";
    std::optional<std::string> use;       // comma-separated locus names
    std::optional<std::string> sequence;  // comma-separated locus names, in sequence order
    bool noText = false, noSpreadsheet = false, noMatrices = false;
    int threads = 0;          // 0: KIVRA_THREADS or all cores
    std::string table;        // pedigree table path
    bool tableGiven = false;  // --table was given (an empty path is refused)
    std::string commandLine;  // the whole command line, for the run's record
    std::string confidence;   // a simulation's project folder or its Confidence.tsv; empty: none
};

CLI::App* addAllocateCommand(CLI::App& app, AllocateOptions& options);

// Runs the checks of the setup form, then the engine. Messages go to err, the final message to out.
int runAllocate(const AllocateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
