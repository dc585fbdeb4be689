#pragma once

// The engine of a non-sexed simulation, in the files nonsexed_engine_*.cpp: the set-up of a run and its
// files, the pipeline of its iterations (draw, allocate, merge) and the merge of each iteration.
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
#include "simulation/simulation_tables.h"

namespace kivra::nonsexed {

// A result file of the run, created (under its temporary name) when first written to: the subset
// strategies write a file only once it has something to hold.
class RunFile {
  public:
    void setPath(std::string path) { path_ = std::move(path); }
    TextWriter& out() {
        if (!file_.opened()) file_.open(path_);
        return file_.writer();
    }
    bool opened() const { return file_.opened(); }
    ResultFile* file() { return &file_; }

  private:
    ResultFile file_;
    std::string path_;
};

// Iterations drawn ahead, in run order, waiting to be allocated and merged.
struct Batch {
    std::vector<IterationJob> jobs;
    std::vector<LociSet> sets;
    std::vector<char> lastOfSize;
    bool finished = false;    // no loci set follows
    bool atBoundary = false;  // the next loci set starts a new size
    Status status;
};

// The drawing stage's place in the run: the loci set being drawn and its next iteration.
struct DrawingCursor {
    LociSetEnumeration& sets;
    LociSet current;
    bool haveSet = false;
    bool currentLastOfSize = false;
    int nextIteration = 0;
};

class NonSexedEngine {
  public:
    explicit NonSexedEngine(const NonSexedSimulationSettings& s)
        : s_(s), tables_(s.strategy, s.criterion, s.startSize, s.iterations) {}
    SimulationOutcome run();

    // The working side of a run spread over processes.
    Status prepareWorker();
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results);

  private:
    Status derive();
    Status checkPools() const;
    Status loadSetup(const std::array<int, MaxLoci>& used, ParentageData& table);
    std::vector<UsedLocus> usedLoci(const std::array<int, MaxLoci>& used, const AlleleTable& ladder) const;
    void setPaths();
    void startTables();
    Status commitFiles();
    LociSet setupLoci() const;
    Status prepareFixedLadder(const LociSet& setup, ParentageData& table);
    std::unique_ptr<ParentageData> lociTable(const LociSet& set) const;
    Status runChoiceOrSequence();
    Status runSubsets();
    Status runIterations(LociSetEnumeration& sets);
    Status mergeExchanged(LociSetEnumeration& sets);
    Batch drawBatch(DrawingCursor& cursor, std::size_t capacity, bool stopAtSizes);
    Status allocateBatch(std::vector<IterationJob>& jobs, std::vector<IterationResult>& results);
    void mergeIteration(const IterationJob& job, const IterationResult& result, const LociSet& set);
    void startSet(const IterationJob& job, const LociSet& set);
    void calibrate(const IterationResult& result);
    void endSet(const IterationJob& job, const LociSet& set);
    bool describedSet(const LociSet& set) const;
    bool fullSet(const LociSet& set) const;
    void writeConfidence(const LociSet& set);
    std::string setLociNames(const LociSet& set) const;

    const NonSexedSimulationSettings& s_;
    int locusCount_ = 0;
    int digits_ = 0;
    NonSexedRunFacts facts_;
    std::unique_ptr<NonSexedDrawing> drawing_;
    AlleleCatalogue inputCatalogue_;
    AlleleTable ladder_{};
    bool stepping_ = false;
    bool criterionMet_ = false;  // minimal subsets: at the size being run

    RunFile global_, partial_[OriginClassCount], summary_, detailed_, service_, matrices_, sequence_,
        steppingFile_, pseudoCollectedFile_, uncollectedFile_, pseudoOffspringFile_, confidenceFile_,
        summaryTable_, subsetRanking_, subsetSummary_;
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
    std::uint64_t setTotal_ = 1;
    int bannerSize_ = 0;  // subsets: the size whose banners are written

    // The working side: where its drawing stands in the run.
    std::unique_ptr<LociSetEnumeration> workerSets_;
    std::optional<DrawingCursor> workerCursor_;
    std::uint64_t workerJob_ = 0;  // the job the drawing makes next
};

}  // namespace kivra::nonsexed
