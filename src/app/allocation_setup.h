#pragma once

#include <string>
#include <vector>

#include "allocation/allocation_engine.h"
#include "allocation/run_settings.h"
#include "input/form_checks.h"
#include "model/parallel_tasks.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// Every check of an allocation setup confirmation, in order: the form's check table, then the
// contents that the program cannot store or read (capacities, genotype tokens, incomplete records,
// allele sizes per locus). Reads the files through the cache, writes nothing. When the files pass, records
// (if given) gets what was read from them, every locus in use.
Status checkAllocationSetup(const RunSettings& settings, TokenCache& files,
                            std::shared_ptr<const ParentageData>* records = nullptr);

// After the checks passed: what the run goes on with but the user should hear about (an identifier
// repeated in a parental file, no offspring, offspring genotypes of another digit count).
std::vector<std::string> allocationSetupWarnings(const RunSettings& settings, TokenCache& files);

// After the checks passed: creates the project folder and reads the locus names. Fails when the
// folder cannot be created (the results would have nowhere to go).
Status confirmAllocationSetup(const std::string& projectName, const std::string& lociFile,
                              ParentageData& data, TokenCache& files);

// Runs the engine of the settings' mode; a failed allocation of memory ends it with a message. The engine
// reads its input files itself: close the cache of the checks before (a file may have changed since).
AllocationOutcome runAllocation(ParentageData& data, RunSettings settings);

}  // namespace kivra
