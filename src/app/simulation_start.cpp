#include "app/simulation_start.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/project.h"
#include "input/locus_names.h"
#include "input/tokens.h"

namespace kivra {

std::optional<std::uint32_t> seedFromEnvironment() {
    const char* text = std::getenv(SeedVariable);
    if (!text) return std::nullopt;
    std::uint32_t seed = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, seed);
    if (error != std::errc() || rest != end || rest == text) return std::nullopt;
    return seed;
}

std::uint32_t simulationSeed() {
    if (const std::optional<std::uint32_t> seed = seedFromEnvironment()) return *seed;
    return static_cast<std::uint32_t>(std::time(nullptr));
}

Status confirmSimulationFirstForm(const std::string& projectName, const std::string& lociFile,
                                  ParentageData& data) {
    // The file forms learn the number of loci from the scratch file: without it they cannot check.
    if (Status st = writeLociScratch(lociFile); !st) return st;
    if (!createProjectFolder(projectName))
        return Status::error("Cannot create the project folder: " + projectName);
    TokenCache files;
    return readLocusNames(lociFile, data, files);
}

int scratchLocusCount() {
    TokenCache files;
    return countTokens(LociScratchFileName, files);
}

SimulationOutcome startNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    std::remove(LociScratchFileName);
    return runNonSexedSimulation(settings);
}

SimulationOutcome startSexedSimulation(const SexedSimulationSettings& settings) {
    std::remove(LociScratchFileName);
    return runSexedSimulation(settings);
}

}  // namespace kivra
