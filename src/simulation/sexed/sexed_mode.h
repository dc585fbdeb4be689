#pragma once

// The sexed mode of the simulation pipeline, in the files sexed_mode_*.cpp: the run's checks and
// files (run), what a loci set and its iterations write (sets) and the drawing and allocation of the
// iterations (drawing).
#include <memory>
#include <string>
#include <vector>

#include "model/parentage_data.h"
#include "simulation/sexed/sexed_iteration.h"
#include "simulation/sexed/sexed_run.h"
#include "simulation/sexed/sexed_statistics.h"
#include "simulation/simulation_mode.h"
#include "simulation/simulation_tables.h"
#include "simulation/table_store.h"

namespace kivra {

// A sexed iteration in the pipeline, with the last iteration's catalogues for the matrices file.
struct SexedCatalogues {
    AlleleCatalogue offspring, table;
};

struct SexedIteration : ModeIteration {
    SexedIterationWork work;
    bool last = false;                        // of its loci set
    bool catalogues = false;                  // counts holds the allele counts of the set's last iteration
    std::unique_ptr<SexedCatalogues> counts;  // made only where they are counted or read back
    std::shared_ptr<TableStore> tables;       // of the drawing that drew it: takes its table back

    SexedIteration() = default;
    SexedIteration(const SexedIteration&) = delete;
    SexedIteration& operator=(const SexedIteration&) = delete;
    ~SexedIteration() override {
        if (tables) tables->give(std::move(work.data));
    }
};

class SexedMode : public RunWriting, public IterationDrawing {
  public:
    explicit SexedMode(const SexedSimulationSettings& settings);

    const PipelineSettings& pipeline() const { return pipeline_; }
    RunWriting& writing() { return *this; }
    IterationDrawing& drawing() { return *this; }

    // The writing side.
    Status prepareRun() override;
    Status startRun(bool& steppingError) override;
    void startSet(const IterationPlace& place) override;
    Status decode(std::string_view payload, std::uint64_t job, const IterationPlace& place,
                  IterationPtr& iteration) override;
    void merge(const IterationPlace& place, ModeIteration& iteration) override;
    bool endSet(const IterationPlace& place, ModeIteration& last) override;
    void writeCriterionReached(int size) override;
    void endRun() override;
    Status commit(RunEnd end) override;
    SimulationOutcome completed() override;

    // The drawing side.
    Status prepareWorker() override;
    // A worker set up from another of the same settings, set up already: its inputs, read and checked
    // once, are shared or copied rather than read again.
    Status prepareWorkerLike(const SexedMode& prepared);
    void enterSet(const LociSet& set) override;
    Status draw(const IterationPlace& place, IterationPtr& iteration) override;
    void replay(const IterationPlace& place) override;
    bool allocationUsesThreads() const override { return false; }
    void allocate(ModeIteration& iteration, int threads) const override;
    std::string encode(std::uint64_t job, ModeIteration& iteration) override;

    // The three shapes of a sexed run, which write and keep different files.
    enum class Shape { ChosenLoci, Cumulative, Subsets };

  private:
    Status startChosenLoci(bool& steppingError);
    Status startCumulative(bool& steppingError);
    Status startSubsets(bool& steppingError);
    void startTables(bool subsets);
    bool endSubset();
    Status commitSteppingError();
    Status commitCompleted();
    Status committed(std::vector<SexedOutputFiles::Id> dropped);
    void mergeIteration(SexedIterationWork& w);
    void writeChosenLociHeaders(const ParentageData& first);
    void writeSizeBanners(int size);
    void writeSubsetLines();
    void writeLociSetSummaries();
    void writeRunResults();
    void writeConfidence();
    void addFigures(int size, std::string loci);
    std::string usedLoci() const;
    int usedLocusCount() const;
    std::string sequenceLoci(int step) const;

    const SexedSimulationSettings& s_;
    PipelineSettings pipeline_;
    Shape shape_;
    SexedRun run_;  // the drawing's loci (run_.shape), the inputs, the random source and the files
    std::shared_ptr<TableStore> drawnTables_ = std::make_shared<TableStore>();  // the iterations' tables
    // The writing side: the loci of the set being merged, what it writes and its figures.
    ParentageData mergeShape_;
    LociSetWrites setWrites_;
    LociSetOutcome outcome_;
    std::vector<SequenceRow> sequenceRows_;
    SimulationTables tables_;         // the tidy tables of the run
    bool confidenceWritten_ = false;  // "Confidence.tsv" of the full set of loci
    // The drawing side.
    LociSetWrites drawWrites_;
    bool samplesReady_ = false;
};

}  // namespace kivra
