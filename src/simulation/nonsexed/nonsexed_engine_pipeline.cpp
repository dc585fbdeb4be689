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
#include "simulation/nonsexed/nonsexed_engine.h"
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

namespace kivra::nonsexed {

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
        if (drawAhead)  // a drawing that cannot start is reported by drawing.wait() below
            (void)drawing.start([&] {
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

}  // namespace kivra::nonsexed
