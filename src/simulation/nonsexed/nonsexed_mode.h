#pragma once

// The non-sexed mode of the simulation pipeline, in the files nonsexed_mode_*.cpp: the set-up of a run
// and its files (setup), the drawing and allocation of its iterations (drawing), the merge of each
// iteration and loci set (merge) and the end of the run (end).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alleles/catalogue.h"
#include "model/result_file.h"
#include "simulation/confidence_calibration.h"
#include "simulation/loci_sets.h"
#include "simulation/nonsexed/nonsexed_drawing.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/run_files.h"
#include "simulation/simulation_mode.h"
#include "simulation/simulation_tables.h"

namespace kivra::nonsexed {

// The files of a non-sexed run, in the order the run's record lists them.
struct NonSexedFiles {
    enum Id {
        Global,
        Partial0,  // two collected parents, then one, then none
        Partial1,
        Partial2,
        Summary,
        Detailed,
        Service,
        Matrices,
        Sequence,
        SteppingError,
        Confidence,
        SummaryTable,
        SubsetRanking,
        SubsetSummary,
        PseudoCollected,
        Uncollected,
        PseudoOffspring,
    };
};

// A non-sexed iteration in the pipeline: what the drawing made and what the allocation gave.
struct NonSexedIteration : ModeIteration {
    IterationJob job;
    IterationResult result;
    std::shared_ptr<TableStore> tables;  // of the drawing that drew it: takes its table back

    NonSexedIteration() = default;
    NonSexedIteration(const NonSexedIteration&) = delete;
    NonSexedIteration& operator=(const NonSexedIteration&) = delete;
    ~NonSexedIteration() override {
        if (tables) tables->give(std::move(job.table));
    }
};

class NonSexedMode : public RunWriting, public IterationDrawing {
  public:
    explicit NonSexedMode(const NonSexedSimulationSettings& s);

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
    Status prepareWorkerLike(const NonSexedMode& prepared);
    void enterSet(const LociSet&) override {}
    Status draw(const IterationPlace& place, IterationPtr& iteration) override;
    void replay(const IterationPlace& place) override;
    bool allocationUsesThreads() const override { return true; }
    void allocate(ModeIteration& iteration, int threads) const override;
    std::string encode(std::uint64_t job, ModeIteration& iteration) override;

  private:
    Status checkLoci() const;
    Status derive();
    Status checkPools() const;
    Status loadSetup(const std::array<int, MaxLoci>& used, ParentageData& table);
    std::vector<UsedLocus> usedLoci(const std::array<int, MaxLoci>& used, const AlleleTable& ladder) const;
    void startTables();
    Status commitFiles();
    LociSet setupLoci() const;
    Status prepareFixedLadder(const LociSet& setup, ParentageData& table);
    std::unique_ptr<ParentageData> lociTable(const LociSet& set) const;
    Status startChoiceOrSequence();
    Status startSubsets();
    void startSetLoci(const IterationJob& job, const LociSet& set);
    void calibrate(const IterationResult& result);
    void writeConfidence(const LociSet& set);
    std::string setLociNames(const LociSet& set) const;

    const NonSexedSimulationSettings& s_;
    PipelineSettings pipeline_;
    int locusCount_ = 0;
    int digits_ = 0;
    NonSexedRunFacts facts_;
    std::unique_ptr<NonSexedDrawing> drawing_;
    AlleleCatalogue inputCatalogue_;
    std::unique_ptr<ParentageData> setupTable_;  // a choice or a sequence: the set-up, for the reports
    AlleleTable ladder_{};
    bool stepping_ = false;

    RunFiles files_;
    SimulationTables tables_;
    bool keep_[OriginClassCount] = {true, true, true};

    // State of the loci set being merged.
    std::vector<IterationValues> iterations_;
    std::vector<UsedLocus> setLoci_;
    std::vector<SequenceRow> sequenceRows_;
    std::string lastPseudoCollected_, lastUncollected_, lastPseudoOffspring_;
    bool iterated_ = false;
    AlleleCatalogue lastOffspringCatalogue_;
    ConfidenceCalibration calibration_{false};  // over the full set of loci
    bool confidenceWritten_ = false;
    double candidateParents_ = 0;  // parental: the records of the parents file but its separators
};

}  // namespace kivra::nonsexed
