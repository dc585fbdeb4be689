#pragma once

#include "model/progress.h"
#include "simulation/simulation_run.h"

namespace kivra {

// A progress line on stderr ("offspring done / total", per pass) when stderr is a terminal;
// an empty callback otherwise.
ProgressCallback terminalProgress();

// A progress line on stderr for a simulation ("subset k of K, iteration i of n" and the time left)
// when stderr is a terminal; an empty callback otherwise.
SimulationProgressCallback terminalSimulationProgress();

}  // namespace kivra
