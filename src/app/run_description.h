#pragma once

#include "allocation/run_settings.h"
#include "model/run_record.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The settings of a run started from the desktop's forms, as the facts of its record (Run.tsv): the
// mode, the input files and the choices that shape the results.
void describeRun(const RunSettings& s, RunRecord& record);
void describeRun(const NonSexedSimulationSettings& s, RunRecord& record);
void describeRun(const SexedSimulationSettings& s, RunRecord& record);

}  // namespace kivra
