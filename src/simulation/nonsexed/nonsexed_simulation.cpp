#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_engine.h"
#include "allocation/allocation_passes.h"
#include "input/records.h"
#include "model/companion_files.h"
#include "model/parallel_tasks.h"
#include "model/result_file.h"
#include "simulation/allele_ladder.h"
#include "simulation/confidence_calibration.h"
#include "simulation/iteration_capacity.h"
#include "simulation/loci_sets.h"
#include "simulation/loci_subsets.h"
#include "simulation/nonsexed/nonsexed_drawing.h"
#include "simulation/nonsexed/nonsexed_figures.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_iteration_payload.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/nonsexed/nonsexed_subset_writers.h"
#include "simulation/parallel_worker.h"
#include "simulation/pseudo_offspring.h"
#include "simulation/simulation_tables.h"
#include "simulation/threaded_exchange.h"

namespace kivra {
namespace {

constexpr const char* SteppingMessage =
    "Some allelic distances not in step with the smallest difference. Please read the stepping error file !";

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

Status NonSexedEngine::loadSetup(const std::array<int, MaxLoci>& used, ParentageData& t) {
    t.locusCount = locusCount_;
    for (int l = 0; l < locusCount_; ++l) t.locusNames[l] = s_.locusNames[l];
    t.locusUsed = used;
    t.alleleDigits = digits_;
    TokenCache files;
    int slot = 0;
    std::vector<std::string> paths;
    paths.push_back(s_.parental ? s_.parentsFile : s_.pseudoCollectedSampleFile);
    if (s_.uncollectedEstimate != 0) paths.push_back(s_.uncollectedSampleFile);
    for (const std::string& path : paths) {
        RecordSource source;
        if (Status st = openRecordSource(path, true, source, files); !st) return st;
        if (Status st = appendRecords(t, source, RecordKind::Parental, slot); !st) return st;
    }
    t.parentEnd = t.femaleEnd = t.uncollectedEnd = t.offspringEnd = t.individualCount = slot;
    return {};
}

Status NonSexedEngine::derive() {
    locusCount_ = static_cast<int>(s_.locusNames.size());
    if (Status st = checkIterationSizes(
            {s_.parental ? 0 : s_.pseudoCollectedEstimate, s_.uncollectedEstimate}, s_.offspringCount);
        !st)
        return st;
    TokenCache files;
    std::vector<RecordSource> sources;
    for (const std::string* path : {s_.parental ? &s_.parentsFile : &s_.pseudoCollectedSampleFile,
                                    s_.uncollectedEstimate != 0 ? &s_.uncollectedSampleFile : nullptr}) {
        if (!path) continue;
        RecordSource source;
        if (Status st = openRecordSource(*path, true, source, files); !st) return st;
        sources.push_back(source);
    }
    std::vector<const RecordSource*> order;
    for (const RecordSource& r : sources) order.push_back(&r);
    digits_ = runAlleleDigitCount(order, locusCount_);

    facts_.settings = &s_;
    double collected = 0, total = 0;
    if (s_.parental) {
        ParentageData parents;
        parents.locusCount = locusCount_;
        parents.locusUsed.fill(0);
        parents.alleleDigits = digits_;
        int slot = 0;
        RecordSource source = sources[0];
        if (Status st = appendRecords(parents, source, RecordKind::Parental, slot); !st) return st;
        facts_.collectedCount = slot;
        facts_.collectedParentsFile = s_.parentsFile;
        candidateParents_ = 0;
        for (int k = 0; k < slot; ++k)
            if (!parents.at(k).isSeparator()) ++candidateParents_;
        collected = slot;
        total = slot + s_.uncollectedEstimate;
        facts_.p = total != 0 ? collected / total : 0;
    } else {
        facts_.collectedCount = static_cast<int>(std::floor(s_.pseudoCollectedEstimate));
        facts_.collectedParentsFile = s_.paths.pseudoCollectedParents;
        collected = facts_.collectedCount;
        total = s_.pseudoCollectedEstimate + s_.uncollectedEstimate;
        facts_.p = total != 0 ? s_.pseudoCollectedEstimate / total : 0;
    }
    facts_.counts = pseudoOffspringClassCounts(s_.offspringCount, collected, s_.uncollectedEstimate, total);
    facts_.adjusted = adjustedClassCounts(facts_.counts, s_.offspringCount);
    facts_.lastCombinationOnly = s_.strategy == LociStrategy::CumulativeSequence;
    keep_[0] = s_.keepTwoCollected;
    keep_[1] = s_.keepOneCollected;
    keep_[2] = s_.keepNoCollected;
    return checkPools();
}

Status NonSexedEngine::checkPools() const {
    const bool subsets = runsSubsets(s_.strategy);
    const int collected = s_.parental ? facts_.collectedCount : std::max(facts_.collectedCount, 2);
    int uncollected = 0;
    if (s_.uncollectedEstimate > 0) {
        const double size = subsets ? std::max(s_.uncollectedEstimate, 2.0) : s_.uncollectedEstimate;
        uncollected = static_cast<int>(std::ceil(size));
    }
    if (Status st =
            checkNonSexedPools(collected, uncollected, facts_.counts.cc, facts_.counts.cu, facts_.counts.uu);
        !st)
        return st;
    return checkIterationRecords(static_cast<long long>(collected) + uncollected + s_.offspringCount);
}

std::vector<UsedLocus> NonSexedEngine::usedLoci(const std::array<int, MaxLoci>& used,
                                                const AlleleTable& ladder) const {
    std::vector<UsedLocus> loci;
    for (int l = 0; l < locusCount_; ++l)
        if (used[l] == 1) loci.push_back({s_.locusNames[l], unitDistanceOf(ladder[l])});
    return loci;
}

void NonSexedEngine::setPaths() {
    const NonSexedSimulationPaths& p = s_.paths;
    global_.setPath(p.globalResults);
    partial_[0].setPath(p.partialTwoCollected);
    partial_[1].setPath(p.partialOneCollected);
    partial_[2].setPath(p.partialNoCollected);
    summary_.setPath(p.summary);
    detailed_.setPath(p.detailedSummary);
    service_.setPath(p.service);
    matrices_.setPath(p.matrices);
    sequence_.setPath(p.sequenceResults);
    steppingFile_.setPath(p.steppingError);
    pseudoCollectedFile_.setPath(p.pseudoCollectedParents);
    uncollectedFile_.setPath(p.uncollectedParents);
    pseudoOffspringFile_.setPath(p.pseudoOffspring);
    confidenceFile_.setPath(p.confidence);
    summaryTable_.setPath(p.summaryTable);
    subsetRanking_.setPath(p.subsetRanking);
    subsetSummary_.setPath(p.subsetSummary);
}

// The tidy tables are part of every run's set of files: the subset tables of another strategy are
// created only to be dropped, so that those of an earlier run in the folder go.
void NonSexedEngine::startTables() {
    tables_.start(&summaryTable_.out(), &subsetRanking_.out(), &subsetSummary_.out());
}

// Moves the files of the run into place, leaving out (and removing any earlier copy of) the ones the
// end of the run deletes.
Status NonSexedEngine::commitFiles() {
    // A run that gives no critical values removes those of an earlier run.
    if (!confidenceWritten_) confidenceFile_.out();
    RunFile* results[] = {&global_,         &partial_[0],   &partial_[1],    &partial_[2],   &summary_,
                          &detailed_,       &service_,      &matrices_,      &sequence_,     &steppingFile_,
                          &confidenceFile_, &summaryTable_, &subsetRanking_, &subsetSummary_};
    std::vector<ResultFile*> files;
    std::vector<const ResultFile*> dropped;
    if (!confidenceWritten_) dropped.push_back(confidenceFile_.file());
    for (RunFile* f : results)
        if (f->opened()) files.push_back(f->file());
    if (stepping_) {
        for (RunFile* f : results)
            if (f != &steppingFile_ && f->opened()) dropped.push_back(f->file());
    } else {
        for (int c = 0; c < OriginClassCount; ++c)
            if (!keep_[c] && partial_[c].opened()) dropped.push_back(partial_[c].file());
        if (!s_.keepMatrices && matrices_.opened()) dropped.push_back(matrices_.file());
        if (!s_.writeServiceFile && service_.opened()) dropped.push_back(service_.file());
        if (steppingFile_.opened()) dropped.push_back(steppingFile_.file());
        if (!runsSubsets(s_.strategy))
            for (RunFile* f : {&subsetRanking_, &subsetSummary_})
                if (f->opened()) dropped.push_back(f->file());
        if (iterated_) {
            // The generated files keep the last iteration's parents and pseudo-offspring.
            if (!s_.parental) pseudoCollectedFile_.out().text(lastPseudoCollected_);
            if (s_.uncollectedEstimate != 0) uncollectedFile_.out().text(lastUncollected_);
            pseudoOffspringFile_.out().text(lastPseudoOffspring_);
            for (RunFile* f : {&pseudoCollectedFile_, &uncollectedFile_, &pseudoOffspringFile_})
                if (f->opened()) files.push_back(f->file());
        }
    }
    CompanionResults companions(s_.companions);
    companions.addTo(files);
    RunCommit commit;
    if (s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets) {
        // A subsets run starts afresh: the earlier run's files it does not write again go.
        const NonSexedSimulationPaths& p = s_.paths;
        for (const std::string* path :
             {&p.globalResults, &p.partialTwoCollected, &p.partialOneCollected, &p.partialNoCollected,
              &p.summary, &p.detailedSummary, &p.service, &p.matrices, &p.pseudoCollectedParents,
              &p.pseudoOffspring, &p.uncollectedParents})
            if (std::none_of(files.begin(), files.end(),
                             [path](const ResultFile* f) { return f->path() == *path; }))
                commit.removed.push_back(*path);
    }
    RunRecord record = s_.record;
    record.add("seed", std::to_string(s_.seed));
    commit.recordPath = s_.paths.runRecord;
    commit.record = &record;
    return commitResultFiles(files, dropped, commit);
}

SimulationOutcome NonSexedEngine::run() {
    // The setup chain refuses these; a caller that skips it gets a message, not an endless run.
    if (s_.iterations < 1) return {RunResult::Failed, "Number of iterations must be at least 1"};
    if (s_.locusNames.empty() || s_.locusNames.size() > static_cast<std::size_t>(MaxLoci))
        return {RunResult::Failed, "A simulation needs 1 to 50 loci"};
    Status status = derive();
    if (status) {
        const bool subsets = runsSubsets(s_.strategy);
        drawing_ = std::make_unique<NonSexedDrawing>(s_, digits_, facts_.counts, facts_.collectedCount);
        status = subsets ? runSubsets() : runChoiceOrSequence();
        tables_.finish();
    }
    if (status) status = commitFiles();
    if (!status) return {RunResult::Failed, status.message()};
    if (stepping_) return {RunResult::SteppingError, SteppingMessage};
    return {RunResult::Completed, NonSexedSimulationCompletedMessage, tables_.answer()};
}

LociSet NonSexedEngine::setupLoci() const {
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    LociSet setup;
    for (int l = 0; l < locusCount_; ++l)
        setup.used[l] = sequence || s_.loci.allLoci || s_.loci.lociChecked[l] ? 1 : 0;
    return setup;
}

// The drawing's inputs and the ladder every iteration of a choice or a sequence uses, built from the
// files the run draws from.
Status NonSexedEngine::prepareFixedLadder(const LociSet& setup, ParentageData& table) {
    if (Status st = drawing_->prepare(setup); !st) return st;
    if (Status st = loadSetup(setup.used, table); !st) return st;
    if (Status st = countCatalogue(table, 0, table.individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    if (Status st = buildSetUpLadder(table, inputCatalogue_); !st) return st;
    ladder_ = table.alleleLadder;
    drawing_->setLadder(ladder_);
    return {};
}

Status NonSexedEngine::runChoiceOrSequence() {
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    const LociSet setup = setupLoci();
    // The stepping check runs on the records the ladder is built from.
    auto table = std::make_unique<ParentageData>();
    if (Status st = prepareFixedLadder(setup, *table); !st) return st;

    setPaths();
    startTables();
    for (int c = 0; c < OriginClassCount; ++c) partial_[c].out();
    global_.out();
    detailed_.out();
    service_.out();
    matrices_.out();
    const std::vector<UsedLocus> loci = usedLoci(setup.used, ladder_);
    writeGlobalResultsHeader(global_.out(), facts_, loci);
    for (int c = 0; c < OriginClassCount; ++c)
        if (keep_[c]) writePartialResultsHeader(partial_[c].out(), facts_, static_cast<OriginClass>(c));
    writeDetailedSummaryHeader(detailed_.out(), facts_, loci);
    summary_.out();
    if (s_.writeServiceFile)
        writeServiceHeader(service_.out(), inputCatalogue_.alleleValues, ladder_, locusCount_);
    if (s_.keepMatrices) matrices_.out();
    if (sequence) writeSequenceHeader(sequence_.out(), facts_);

    checkStepping(*table, inputCatalogue_.alleleValues, steppingFile_.out());
    if (table->steppingError) {
        stepping_ = true;
        return {};
    }

    setTotal_ = lociSetCount(s_.strategy, locusCount_, s_.startSize);
    LociSetEnumeration sets(s_.strategy, s_.loci, locusCount_, s_.startSize);
    if (Status st = runIterations(sets); !st) return st;
    if (sequence) writeSequenceTable(sequence_.out(), sequenceRows_);
    if (s_.keepMatrices && iterated_) {
        reportCatalogue(matrices_.out(), *table, inputCatalogue_, InputCatalogueTitle);
        ParentageData last = ParentageData();
        last.locusCount = locusCount_;
        for (int l = 0; l < locusCount_; ++l) last.locusNames[l] = s_.locusNames[l];
        last.locusUsed = table->locusUsed;
        matrices_.out().endl(2);
        reportCatalogue(matrices_.out(), last, lastOffspringCatalogue_, OffspringCatalogueTitle);
    }
    return {};
}

Status NonSexedEngine::runSubsets() {
    setPaths();
    startTables();
    writeSubsetGlobalHeader(global_.out(), facts_);
    writeSubsetSummaryHeader(summary_.out(), facts_);

    LociSet all;
    for (int l = 0; l < locusCount_; ++l) all.used[l] = 1;
    if (Status st = drawing_->prepare(all); !st) return st;
    auto table = std::make_unique<ParentageData>();
    if (Status st = loadSetup(all.used, *table); !st) return st;
    if (Status st = countCatalogue(*table, 0, table->individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    checkStepping(*table, inputCatalogue_.alleleValues, steppingFile_.out());
    if (table->steppingError) {
        stepping_ = true;
        return {};
    }
    setTotal_ = lociSetCount(s_.strategy, locusCount_, s_.startSize);
    LociSetEnumeration subsets(s_.strategy, s_.loci, locusCount_, s_.startSize, &criterionMet_);
    return runIterations(subsets);
}

Batch NonSexedEngine::drawBatch(DrawingCursor& cursor, std::size_t capacity, bool stopAtSizes) {
    const bool subsets = runsSubsets(s_.strategy);
    Batch batch;
    while (batch.jobs.size() < capacity) {
        if (!cursor.haveSet || cursor.nextIteration == s_.iterations) {
            if (stopAtSizes && cursor.sets.sizeBoundaryAhead() && !batch.jobs.empty()) break;
            if (!cursor.sets.next(cursor.current)) {
                batch.finished = true;
                break;
            }
            cursor.currentLastOfSize = cursor.sets.lastOfSize();
            cursor.haveSet = true;
            cursor.nextIteration = 0;
        }
        IterationJob job;
        job.firstOfSet = cursor.nextIteration == 0;
        job.lastOfSet = cursor.nextIteration == s_.iterations - 1;
        job.printMatrices = job.firstOfSet && s_.keepMatrices;
        batch.status = drawing_->draw(cursor.current, cursor.nextIteration, subsets, job);
        if (!batch.status) return batch;
        batch.jobs.push_back(std::move(job));
        batch.sets.push_back(cursor.current);
        batch.lastOfSize.push_back(cursor.currentLastOfSize ? 1 : 0);
        ++cursor.nextIteration;
    }
    batch.atBoundary = cursor.nextIteration == s_.iterations && cursor.sets.sizeBoundaryAhead();
    return batch;
}

Status NonSexedEngine::allocateBatch(std::vector<IterationJob>& batch,
                                     std::vector<IterationResult>& results) {
    const int threads = effectiveThreadCount(s_.threads);
    const int tokenLength = 2 * digits_;
    const int jobs = static_cast<int>(batch.size());
    results.assign(batch.size(), IterationResult{});
    if (jobs >= threads) {
        // Tasks that sleep when idle: spinning workers would take the cores the drawing and the
        // merge need between batches.
        std::atomic<int> next{0};
        return runSideBySide(threads, [&](int) -> Status {
            for (int k = next++; k < jobs; k = next++)
                results[k] =
                    allocateIteration(batch[k], s_.maxOffsetTolerance, tokenLength, s_.writeServiceFile, 1);
            return {};
        });
    }
    for (int k = 0; k < jobs; ++k)
        results[k] =
            allocateIteration(batch[k], s_.maxOffsetTolerance, tokenLength, s_.writeServiceFile, threads);
    return {};
}

// Three stages: the drawing of the next batch (one thread, in draw order) runs while the workers
// allocate the current batch, each iteration on its own table; then the merge scores and writes the
// batch in iteration order. Minimal subsets draw nothing past a size until its results are merged.
Status NonSexedEngine::runIterations(LociSetEnumeration& sets) {
    if (s_.exchange) return mergeExchanged(sets);
    const int threads = effectiveThreadCount(s_.threads);
    const std::size_t capacity = static_cast<std::size_t>(std::max(2 * threads, 2));
    const bool minimal = s_.strategy == LociStrategy::MinimalSubsets;
    DrawingCursor cursor{sets, LociSet{}, false, false, 0};
    Batch batch = drawBatch(cursor, capacity, minimal);
    while (true) {
        if (!batch.status) return batch.status;
        if (cancelRequested(s_.cancel)) return Status::error(CancelledMessage);
        if (batch.jobs.empty()) return {};
        Batch ahead;
        TaskGroup drawing;  // after ahead: ends before it
        const bool drawAhead = !batch.finished && !(minimal && batch.atBoundary);
        if (drawAhead)
            drawing.start([&] {
                ahead = drawBatch(cursor, capacity, minimal);
                return Status{};
            });

        const int jobs = static_cast<int>(batch.jobs.size());
        std::vector<IterationResult> results;
        if (Status st = allocateBatch(batch.jobs, results); !st) return st;
        for (int k = 0; k < jobs; ++k) {
            const LociSet& set = batch.sets[k];
            mergeIteration(batch.jobs[k], results[k], set);
            if (minimal && batch.jobs[k].lastOfSet && batch.lastOfSize[k] && criterionMet_)
                writeSuccessLine(summary_.out(), s_.criterion, set.size);
            batch.jobs[k].table.reset();
        }
        if (drawAhead) {
            if (Status st = drawing.wait(); !st) return st;
            batch = std::move(ahead);
        } else if (batch.finished)
            return {};
        else
            batch = drawBatch(cursor, capacity, minimal);
    }
}

// The loci of a set joined by "+": in locus order, or in sequence order for a sequence step.
std::string NonSexedEngine::setLociNames(const LociSet& set) const {
    if (s_.strategy != LociStrategy::CumulativeSequence)
        return joinedLoci(s_.locusNames, set.used.data(), locusCount_);
    std::string loci;
    for (int position = 1; position <= set.size; ++position)
        for (int l = 0; l < locusCount_; ++l)
            if (s_.loci.sequenceIndices[l] == position) loci += (loci.empty() ? "" : "+") + s_.locusNames[l];
    return loci;
}

std::unique_ptr<ParentageData> NonSexedEngine::lociTable(const LociSet& set) const {
    auto t = std::make_unique<ParentageData>();
    t->locusCount = locusCount_;
    for (int l = 0; l < locusCount_; ++l) t->locusNames[l] = s_.locusNames[l];
    t->locusUsed = set.used;
    t->alleleDigits = digits_;
    t->alleleLadder = ladder_;
    return t;
}

// The merge of a run whose iterations other processes work out: the loci sets in the same order, each
// iteration's result taken from the exchange in place of the run's own drawing and threads. Minimal
// subsets open the jobs of one size at a time.
Status NonSexedEngine::mergeExchanged(LociSetEnumeration& sets) {
    const bool minimal = s_.strategy == LociStrategy::MinimalSubsets;
    const JobNumbering jobs(s_.iterations);
    if (!minimal) s_.exchange->open(jobs.jobsOf(setTotal_));
    LociSet set;
    while (true) {
        const bool sizeStarts = sets.sizeBoundaryAhead();
        if (!sets.next(set)) return {};
        const bool lastOfSize = sets.lastOfSize();
        if (minimal && sizeStarts)
            s_.exchange->open(jobs.jobsOf(subsetsThroughSize(locusCount_, s_.startSize, set.size)));
        for (int i = 0; i < s_.iterations; ++i) {
            const std::uint64_t number = jobs.job(set.ordinal, i);
            IterationJob job;
            job.lociSet = set.ordinal;
            job.iteration = i;
            job.firstOfSet = i == 0;
            job.lastOfSet = i == s_.iterations - 1;
            job.printMatrices = job.firstOfSet && s_.keepMatrices;
            job.counts = facts_.counts;
            if (job.firstOfSet || job.lastOfSet) job.table = lociTable(set);
            if (cancelRequested(s_.cancel)) return Status::error(CancelledMessage);
            std::string payload;
            if (Status st = s_.exchange->take(number, payload); !st) return st;
            IterationResult result;
            if (Status st = decodeIterationPayload(payload, number, job, result); !st) return st;
            mergeIteration(job, result, set);
            if (minimal && job.lastOfSet && lastOfSize && criterionMet_)
                writeSuccessLine(summary_.out(), s_.criterion, set.size);
        }
    }
}

Status NonSexedEngine::prepareWorker() {
    if (s_.iterations < 1) return Status::error("Number of iterations must be at least 1");
    if (s_.locusNames.empty() || s_.locusNames.size() > static_cast<std::size_t>(MaxLoci))
        return Status::error("A simulation needs 1 to 50 loci");
    if (Status st = derive(); !st) return st;
    drawing_ = std::make_unique<NonSexedDrawing>(s_, digits_, facts_.counts, facts_.collectedCount);
    if (runsSubsets(s_.strategy)) {
        LociSet all;
        for (int l = 0; l < locusCount_; ++l) all.used[l] = 1;
        if (Status st = drawing_->prepare(all); !st) return st;
    } else {
        auto table = std::make_unique<ParentageData>();
        if (Status st = prepareFixedLadder(setupLoci(), *table); !st) return st;
    }
    // The worker draws every set: the merge alone knows where the minimal subsets stop.
    workerSets_ = std::make_unique<LociSetEnumeration>(s_.strategy, s_.loci, locusCount_, s_.startSize);
    workerCursor_.emplace(DrawingCursor{*workerSets_, LociSet{}, false, false, 0});
    return {};
}

Status NonSexedEngine::work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
    results.clear();
    if (!workerCursor_) return Status::error("The worker of the run is not prepared");
    if (first < workerJob_) return Status::error("Iteration jobs must be handed out in increasing order");
    const bool subsets = runsSubsets(s_.strategy);
    DrawingCursor& cursor = *workerCursor_;
    const Status pastEnd =
        Status::error("Iteration job " + std::to_string(first + count - 1) + " is past the end of the run");
    for (; workerJob_ < first; ++workerJob_) {
        if (!cursor.haveSet || cursor.nextIteration == s_.iterations) {
            if (!cursor.sets.next(cursor.current)) return pastEnd;
            cursor.currentLastOfSize = cursor.sets.lastOfSize();
            cursor.haveSet = true;
            cursor.nextIteration = 0;
        }
        drawing_->replay(subsets);
        ++cursor.nextIteration;
    }
    Batch batch = drawBatch(cursor, static_cast<std::size_t>(count), false);
    if (!batch.status) return batch.status;
    if (batch.jobs.size() != count) return pastEnd;
    workerJob_ += count;
    std::vector<IterationResult> allocated;
    if (Status st = allocateBatch(batch.jobs, allocated); !st) return st;
    results.reserve(count);
    for (std::size_t k = 0; k < batch.jobs.size(); ++k)
        results.push_back(encodeIterationPayload(first + k, batch.jobs[k], allocated[k], s_.keepMatrices));
    return {};
}

void NonSexedEngine::mergeIteration(const IterationJob& job, const IterationResult& r, const LociSet& set) {
    const bool subsets = runsSubsets(s_.strategy);
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    const bool describedSet = !subsets && (!sequence || set.size == locusCount_);
    if (job.firstOfSet) {
        iterations_.clear();
        setLoci_ = usedLoci(set.used, job.table->alleleLadder);
        if (subsets) {
            if (set.size != bannerSize_) {
                bannerSize_ = set.size;
                writeSizeBanner(global_.out(), BannerFile::Results, set.size);
                for (int c = 0; c < OriginClassCount; ++c)
                    if (keep_[c]) writeSizeBanner(partial_[c].out(), BannerFile::Results, set.size);
                if (s_.keepMatrices) writeSizeBanner(matrices_.out(), BannerFile::Matrices, set.size);
                writeSizeBanner(summary_.out(), BannerFile::Summary, set.size);
            }
            writeChoiceOfLociLine(global_.out(), setLoci_);
            for (int c = 0; c < OriginClassCount; ++c)
                if (keep_[c]) writeChoiceOfLociLine(partial_[c].out(), setLoci_);
            if (s_.keepMatrices) writeChoiceOfLociLine(matrices_.out(), setLoci_);
            writeSummaryChoiceOfLoci(summary_.out(), setLoci_);
        }
        if (sequence) {
            std::vector<UsedLocus> ordered;
            for (int position = 1; position <= set.size; ++position)
                for (int l = 0; l < locusCount_; ++l)
                    if (s_.loci.sequenceIndices[l] == position) ordered.push_back({s_.locusNames[l], 0});
            writeSequenceStep(sequence_.out(), set.size, ordered);
        }
    }
    if (job.printMatrices) matrices_.out().text(job.productionMatrices).text(r.allocationMatrices);
    // Subsets make the service file with its first trace: a run without pseudo-offspring has none.
    if (s_.writeServiceFile && !r.traces.empty()) service_.out().text(r.traces);

    const IterationValues v = scoreIteration(r, facts_.counts, facts_.p);
    iterations_.push_back(v);
    const bool fullSet = describedSet || (subsets && set.size == locusCount_);
    if (fullSet) {
        if (job.firstOfSet) calibration_ = ConfidenceCalibration(false);
        for (std::size_t k = 0; k < r.allocations.size() && k < r.evidence.size(); ++k) {
            const ScoredAllocation& a = r.allocations[k];
            const bool paired = a.candidateCount > 0;
            const int members[2] = {a.allocated1, a.allocated2};
            std::array<bool, 2> right{};
            for (int m = 0; m < 2; ++m) right[m] = members[m] == a.true1 || members[m] == a.true2;
            calibration_.add(r.evidence[k], {paired && !a.exceeded1, paired && !a.exceeded2}, right);
        }
    }
    const int number = job.iteration + 1;
    if (describedSet) {
        writeGlobalResultsIteration(global_.out(), number, v.globalPairs);
        for (int c = 0; c < OriginClassCount; ++c)
            if (keep_[c])
                writePartialResultsIteration(partial_[c].out(), number, static_cast<OriginClass>(c),
                                             v.pairs[c]);
        writeDetailedSummaryIteration(detailed_.out(), number, facts_.counts, v);
    }
    if (job.lastOfSet) {  // the only iterations whose texts are made
        lastPseudoCollected_ = job.pseudoCollectedText;
        lastUncollected_ = job.uncollectedText;
        lastPseudoOffspring_ = job.pseudoOffspringText;
    }
    iterated_ = true;

    if (job.lastOfSet) {
        lastOffspringCatalogue_ = job.offspringCatalogue;
        const DecisionSummary decisions = summarizeDecisions(iterations_, facts_.counts);
        const PairSummary pairs = summarizePairOutcomes(iterations_);
        if (subsets || describedSet) {
            for (int c = 0; c < OriginClassCount; ++c)
                if (keep_[c]) writePartialResultsEnd(partial_[c].out(), static_cast<OriginClass>(c), pairs);
            writeGlobalResultsEnd(global_.out(), pairs);
        }
        if (subsets) {
            writeSubsetSummaryRows(summary_.out(), decisions);
            if (s_.keepMatrices)
                reportCatalogue(matrices_.out(), *job.table, job.tableCatalogue, AllocationCatalogueTitle);
            if (s_.strategy == LociStrategy::MinimalSubsets &&
                criterionReached(decisions.anyCorrect, s_.criterion))
                criterionMet_ = true;
        } else if (describedSet) {
            writeSummary(summary_.out(), facts_, setLoci_, iterations_, decisions);
        }
        if (sequence) sequenceRows_.push_back(sequenceRow(decisions));
        if (fullSet) writeConfidence(set);
        tables_.add(nonSexedFigures(iterations_, facts_.counts, decisions, set.size, setLociNames(set)));
    }
    if (s_.progress) s_.progress({set.ordinal + 1, setTotal_, number, s_.iterations});
}

void NonSexedEngine::writeConfidence(const LociSet& set) {
    ConfidenceTable t;
    for (int l = 0; l < locusCount_; ++l)
        if (set.used[l] == 1) t.loci.push_back(s_.locusNames[l]);
    t.tolerance = s_.maxOffsetTolerance;
    t.parental = s_.parental;
    const double collected = s_.parental ? candidateParents_ : s_.pseudoCollectedEstimate;
    t.collected = {collected, collected};
    t.errorRate = 1.0 - s_.pFocal;
    t.errorLoci = calibration_.errorLoci();
    t.definedLoci = calibration_.definedLoci();
    t.rows = calibration_.rows();
    confidenceFile_.out().text(confidenceTableText(t));
    confidenceWritten_ = true;
}

}  // namespace

namespace {

class NonSexedIterationWorker : public IterationWorker {
  public:
    explicit NonSexedIterationWorker(const NonSexedSimulationSettings& settings)
        : settings_(settings), engine_(settings_) {}
    Status prepare() { return engine_.prepareWorker(); }
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        return engine_.work(first, count, results);
    }

  private:
    NonSexedSimulationSettings settings_;  // the engine keeps a reference to it
    NonSexedEngine engine_;
};

}  // namespace

std::unique_ptr<IterationWorker> makeNonSexedIterationWorker(const NonSexedSimulationSettings& settings,
                                                             Status& status) {
    return makeWorkerPerThread<NonSexedIterationWorker>(settings, status);
}

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    return runOnThreads(settings, static_cast<int>(settings.locusNames.size()), makeNonSexedIterationWorker,
                        [](const NonSexedSimulationSettings& s) { return NonSexedEngine(s).run(); });
}

}  // namespace kivra
