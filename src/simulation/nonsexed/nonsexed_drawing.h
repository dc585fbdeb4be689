#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "input/records.h"
#include "model/capacities.h"
#include "model/status.h"
#include "simulation/loci_sets.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/parent_generation.h"
#include "simulation/parsed_records.h"
#include "simulation/random_source.h"
#include "simulation/table_store.h"

namespace kivra {

// The drawing stage of a non-sexed simulation: every random draw of the run, in the order the run
// makes them (parents, then pseudo-offspring, iteration after iteration, loci set after loci set).
// Nothing else draws, so the iterations it prepares can be allocated in any order.
class NonSexedDrawing {
  public:
    NonSexedDrawing(const NonSexedSimulationSettings& settings, int digits, const ClassCounts& counts,
                    int collectedCount);
    // A drawing of the same settings from the start of the run, with the inputs prepared reads: its
    // own random source and tables.
    NonSexedDrawing(const NonSexedSimulationSettings& settings, const NonSexedDrawing& prepared);

    // Reads the collected parents or the samples once, the samples' allele frequencies over the loci
    // the run may use. Fails when a file cannot be read or a sample has no allele at a used locus.
    Status prepare(const LociSet& usable);

    // The allele ladder of the strategies that build it once, and that every iteration then uses.
    void setLadder(const AlleleTable& ladder) { ladder_ = ladder; }

    // Draws the parents and the pseudo-offspring of one iteration of a loci set. Subsets rebuild the
    // ladder from each iteration's parents.
    Status draw(const LociSet& set, int iteration, bool rebuildLadder, IterationJob& job);

    // Makes the draws of draw() for one iteration and nothing else, for the processes of a run that
    // work out only some of its iterations: the random source ends where draw() would leave it.
    void replay(bool rebuildLadder);

    std::uint32_t randomState() const { return random_.state(); }

    // Where the tables of the drawn iterations go back when the iterations end.
    const std::shared_ptr<TableStore>& tables() const { return tables_; }

  private:
    std::unique_ptr<ParentageData> emptyTable(const LociSet& set) const;
    void shapeTable(const LociSet& set, ParentageData& t) const;
    Status loadFrequencies(const LociSet& usable, const std::string& path, AlleleCatalogue& cumulative);
    std::string text(const DrawnRecords& drawn, bool pseudoOffspring) const;
    Status placeGenerated(const DrawnRecords& drawn, const std::string& path, std::string& written,
                          ParentageData& t, int& slot) const;
    Status drawParents(bool rebuildLadder, IterationJob& job);
    Status placeParentsOnLadder(bool rebuildLadder, ParentageData& t) const;
    Status drawPseudoOffspring(IterationJob& job);
    Status keepLastIterationCatalogues(IterationJob& job) const;

    const NonSexedSimulationSettings& settings_;
    int digits_;
    ClassCounts counts_;
    int collectedCount_;
    RandomSource random_;
    std::shared_ptr<TableStore> tables_ = std::make_shared<TableStore>();
    std::optional<RecordSource> collectedParents_;               // parental procedure
    ParsedRecords parsedParents_;                                // the same, read once per loci set
    AlleleCatalogue pseudoCollectedSample_, uncollectedSample_;  // cumulative frequencies
    AlleleTable ladder_{};
};

}  // namespace kivra
