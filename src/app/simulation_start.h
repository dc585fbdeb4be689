#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/parentage_data.h"
#include "model/status.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The environment variable that, when it holds a number, seeds every simulation started from the
// desktop in place of the clock (reproducible runs, tests).
inline constexpr const char* SeedVariable = "KIVRA_SEED";

// A seed written as a whole number from 0 to 4294967295 (digits only); nothing otherwise.
std::optional<std::uint32_t> parseSeed(std::string_view text);

// The seed of the random source: KIVRA_SEED when set to a number from 0 to 4294967295, else the clock
// in seconds.
std::uint32_t simulationSeed();
// The seed KIVRA_SEED gives, if any.
std::optional<std::uint32_t> seedFromEnvironment();

// The line that tells the seed of a run the clock seeded, with how to repeat the run
// (repeatWith: "--seed N" on the command line, "KIVRA_SEED=N" on the desktop, N standing for the seed).
std::string clockSeedNote(std::uint32_t seed, const std::string& repeatWith);

// After the checks of a simulation's first form: writes the loci scratch file ("SAUVLOCUSKIVRA.txt",
// from which the file forms learn the number of loci), creates the project folder and reads the locus
// names. Fails when the scratch file cannot be written or the folder cannot be created.
Status confirmSimulationFirstForm(const std::string& projectName, const std::string& lociFile,
                                  ParentageData& data);

// The number of loci the simulation file forms check with: the tokens of the scratch file.
int scratchLocusCount();

// Start a simulation from the desktop: the scratch file is deleted, then the engine runs.
SimulationOutcome startNonSexedSimulation(const NonSexedSimulationSettings& settings);
SimulationOutcome startSexedSimulation(const SexedSimulationSettings& settings);

}  // namespace kivra
