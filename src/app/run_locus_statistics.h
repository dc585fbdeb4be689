#pragma once

#include <string>

#include "allocation/run_settings.h"
#include "locus_statistics/genotype_sets.h"
#include "model/status.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The genotypes a run's "Locus statistics.tsv" describes, at every locus of its names of loci: an
// allocation's parents (the males and females together) and offspring; a simulation's collected
// parents, or in the pre-parental procedure the sample(s) that stand for them.
GenotypeSetFiles locusStatisticsFiles(const RunSettings& settings);
GenotypeSetFiles locusStatisticsFiles(const NonSexedSimulationSettings& settings);
GenotypeSetFiles locusStatisticsFiles(const SexedSimulationSettings& settings);

// The bytes of "Locus statistics.tsv" for the files: the table `kivra-cli loci` writes for them with
// its default seed. threadsEndWhenDone: see StatisticsSettings.
Status locusStatisticsTableOf(const GenotypeSetFiles& files, int threads, std::string& bytes,
                              bool threadsEndWhenDone = false);
// The same table from the records an allocation's checks read (null: from the files).
Status locusStatisticsTableOf(const GenotypeSetFiles& files, const CheckedRecords* checked, int threads,
                              std::string& bytes, bool threadsEndWhenDone = false);

// Adds the run's "Locus statistics.tsv" to the files it writes into its project folder (the folder of
// its results). Genotypes the table cannot describe, which the run's own checks let through, leave it
// out: the run goes on without it. Running out of memory for it throws std::bad_alloc, as the run
// itself would.
void addLocusStatistics(RunSettings& settings);
void addLocusStatistics(NonSexedSimulationSettings& settings);
void addLocusStatistics(SexedSimulationSettings& settings);

}  // namespace kivra
