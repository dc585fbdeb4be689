#pragma once

#include <string>

#include "allocation/run_settings.h"
#include "model/status.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

inline constexpr const char* EmptyProjectNameMessage = "Please enter name of project!";
// "KIVRA" and the version of the CMake project, e.g. "KIVRA 1.0".
inline constexpr const char* ProductTitle = KIVRA_VERSION_TEXT;

enum class Mode { AllocationNonSexed, AllocationSexed, SimulationNonSexed, SimulationSexed };

// The project name followed directly by the suffix (which begins with "/"); nothing else is changed.
std::string makeProjectPath(const std::string& projectName, const std::string& suffix);

// Creates the project folder in the current working folder; an existing folder is reused.
// Fails, with the system's reason, when the folder does not exist afterwards.
Status createProjectFolder(const std::string& projectName);

// The project name when a mode button is pressed: refused with the message to show, or accepted.
// Only the exactly empty name is refused; a name of blanks is accepted.
Status checkProjectName(const std::string& projectName);

AllocationOutputPaths allocationOutputPaths(const std::string& projectName);

NonSexedSimulationPaths nonSexedSimulationPaths(const std::string& projectName);

SexedSimulationPaths sexedSimulationPaths(const std::string& projectName);

}  // namespace kivra
