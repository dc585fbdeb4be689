#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "allocation/run_settings.h"
#include "app/simulate_options.h"
#include "app/simulation_checks.h"
#include "model/parentage_data.h"
#include "model/status.h"
#include "simulation/simulation_run.h"

namespace kivra {

// What both forms of `simulate` read the same way; a usage failure when the options are not usable.
Result<LociStrategy> strategyOf(const SimulateOptions& o);
Result<std::uint32_t> seedOfOptions(const SimulateOptions& o);  // default: the clock in seconds

// A run without --seed says which seed the clock gave it, so that it can be repeated.
void printClockSeed(const SimulateOptions& o, std::uint32_t seed, std::ostream& out);

// A number of parents or pseudo-offspring above the records a run holds (MaxIndividuals), as a usage
// message naming the option and the limit; empty when the value fits.
std::string recordCapacityMessage(const char* option, const std::string& text, double value);
// Options the strategy makes meaningless: --criterion without minimal subsets, --start-size without
// a subset strategy, --service-file with --no-service-file: a usage failure.
Status checkStrategyOptions(const SimulateOptions& o, LociStrategy strategy);

// Whether the run writes "Service file.xls": the choice and the sequence unless --no-service-file,
// the subset strategies (whose traces can take many gigabytes) only with --service-file.
bool serviceFileKept(const SimulateOptions& o, LociStrategy strategy);

// Before a run whose service file is kept: its estimated size on err when above 1 GB.
void noteServiceFileSize(bool kept, LociStrategy strategy, int locusCount, int startSize, int offspringCount,
                         int iterations, std::ostream& err);

// --use / --sequence as the loci choice of the strategy (a sequence defaults to file order). A refused
// choice is a usage failure; a single run that would use no locus fails on NoLocusChosenMessage.
Result<LociChoice> lociChoiceOfStrategy(const SimulateOptions& o, LociStrategy strategy,
                                        const ParentageData& names);

// The checks of the pseudo-offspring form (with the sexed or the non-sexed messages) and of the
// strategy form, in that order.
Status checkProductionAndStrategy(int offspringCount, const double (&errorModel)[5], double criterion,
                                  int startSize, bool sexed);

// The last steps before a run: a start size within the loci, the loci choice of the strategy, then
// the project folder.
Result<LociChoice> prepareRun(const SimulateOptions& o, LociStrategy strategy, const ParentageData& names,
                              ProjectFolder folder);

// A run refused or failed after the checks (a pool that cannot serve its class, a sample without an
// allele at a used locus, a ladder over 100 sizes, a file that cannot be written) puts no result
// file in place; then its project folder goes too when the run made it (folderMade: the folder was
// missing before the checks) and nothing is in it.
void removeFolderOfRefusedRun(const std::string& project, bool folderMade);

// How a run ended: when it completed, its final message on out, and for a subsets run its answer (how
// many loci, and which); else its failure.
Status simulationEnd(const SimulationOutcome& outcome, std::ostream& out);
// The end of a run as the command line reports it (app/exit_codes.h); its exit code.
int reportOutcome(const SimulationOutcome& outcome, std::ostream& out, std::ostream& err);

}  // namespace kivra
