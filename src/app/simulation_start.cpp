#include "app/simulation_start.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "app/project.h"
#include "app/run_locus_statistics.h"
#include "input/locus_names.h"
#include "input/tokens.h"
#include "simulation/random_source.h"

namespace kivra {

std::optional<std::uint32_t> parseSeed(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;  // no sign, no blank
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, seed);
    if (error != std::errc() || rest != end) return std::nullopt;
    return seed;
}

std::optional<std::uint32_t> seedFromEnvironment() {
    const char* text = std::getenv(SeedVariable);
    if (!text) return std::nullopt;
    return parseSeed(text);
}

std::uint32_t simulationSeed() {
    if (const std::optional<std::uint32_t> seed = seedFromEnvironment()) return *seed;
    return clockSeed();
}

std::string clockSeedNote(std::uint32_t seed, const std::string& repeatWith) {
    std::string repeat = repeatWith;
    const std::string n = std::to_string(seed);
    if (const std::size_t at = repeat.find('N'); at != std::string::npos) repeat.replace(at, 1, n);
    return "Seed of the random draws: " + n + " (from the clock; " + repeat + " repeats the run)";
}

Status confirmSimulationFirstForm(const std::string& projectName, const std::string& lociFile,
                                  ParentageData& data) {
    // The file forms learn the number of loci from the scratch file: without it they cannot check.
    if (Status st = writeLociScratch(lociFile); !st) return st;
    if (!createProjectFolder(projectName))
        return Status::error("Cannot create the project folder: " + projectName, FailureKind::Write);
    TokenCache files;
    return readLocusNames(lociFile, data, files);
}

int scratchLocusCount() {
    TokenCache files;
    return countTokens(LociScratchFileName, files);
}

SimulationOutcome startNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    std::remove(LociScratchFileName);
    NonSexedSimulationSettings s = settings;
    addLocusStatistics(s);
    return runNonSexedSimulation(s);
}

SimulationOutcome startSexedSimulation(const SexedSimulationSettings& settings) {
    std::remove(LociScratchFileName);
    SexedSimulationSettings s = settings;
    addLocusStatistics(s);
    return runSexedSimulation(s);
}

}  // namespace kivra
