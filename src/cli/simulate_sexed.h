#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace kivra::cli {

struct SimulateOptions;

// The options of the sexed form of `kivra-cli simulate`, as given.
struct SexedSimulateOptions {
    std::optional<std::string> males, females;            // parental procedure
    std::optional<std::string> maleSample, femaleSample;  // pre-parental procedure
    std::optional<std::string> collectedMales, collectedFemales;
    std::optional<std::string> uncollectedMales, uncollectedFemales;
    std::optional<std::string> uncollectedMaleSample, uncollectedFemaleSample;
    const CLI::App* command = nullptr;

    bool given() const;
};

void addSexedSimulateOptions(CLI::App& command, SexedSimulateOptions& options);

// The sexed simulation from the options: usage checks, the checks of the sexed setup chain in order,
// then the run. Non-sexed options among them are a usage error.
int runSexedSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
