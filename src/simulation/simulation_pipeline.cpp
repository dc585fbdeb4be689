#include "simulation/simulation_pipeline.h"

#include <algorithm>
#include <string>

#include "allocation/allocation_passes.h"
#include "model/beside_thread.h"
#include "model/parallel_tasks.h"
#include "model/run_messages.h"

namespace kivra {

SimulationOutcome SimulationPipeline::run() {
    Status status = writing_.prepareRun();
    bool stepping = false;
    if (status) status = writing_.startRun(stepping);
    if (status && !stepping) {
        status = runLociSets();
        if (status) writing_.endRun();
    }
    if (status) status = writing_.commit(stepping ? RunEnd::SteppingError : RunEnd::Completed);
    if (!status) return {RunResult::Failed, status.message()};
    if (stepping) return {RunResult::SteppingError, SteppingWarningMessage};
    return writing_.completed();
}

Status SimulationPipeline::runLociSets() {
    setTotal_ = lociSetCount(s_.strategy, s_.locusCount, s_.startSize);
    LociSetEnumeration sets(s_.strategy, *s_.loci, s_.locusCount, s_.startSize, &criterionMet_);
    return s_.exchange ? runExchanged(sets) : runDrawn(sets);
}

void SimulationPipeline::merge(const IterationPlace& place, ModeIteration& iteration) {
    if (place.first) writing_.startSet(place);
    mergeStarted(place, iteration);
}

void SimulationPipeline::mergeStarted(const IterationPlace& place, ModeIteration& iteration) {
    writing_.merge(place, iteration);
    if (place.last) {
        if (writing_.endSet(place, iteration) && minimal()) criterionMet_ = true;
        if (minimal() && place.lastOfSize && criterionMet_) writing_.writeCriterionReached(place.set.size);
    }
    if (s_.progress) s_.progress({place.set.ordinal + 1, setTotal_, place.iteration + 1, s_.iterations});
}

Status SimulationPipeline::runDrawn(LociSetEnumeration& sets) {
    const int threads = effectiveThreadCount(s_.threads);
    const std::size_t capacity = static_cast<std::size_t>(std::max(2 * threads, 2));
    DrawingCursor cursor(sets, drawing_, s_);
    DrawnBatch batch = cursor.draw(capacity, minimal());
    DrawnBatch ahead;
    BesideThread drawing;  // after ahead: ends, waiting for a drawing under way, before it
    while (true) {
        if (!batch.status) return batch.status;
        if (cancelRequested(s_.cancel)) return Status::error(CancelledMessage);
        if (batch.iterations.empty()) return {};
        const bool drawAhead = !batch.finished && !(minimal() && batch.atBoundary);
        if (drawAhead)  // a drawing that cannot start is reported by drawing.wait() below
            (void)drawing.start([&] {
                ahead = cursor.draw(capacity, minimal());
                return Status{};
            });
        if (Status st = allocateBatch(drawing_, threads, batch.iterations); !st) return st;
        for (std::size_t k = 0; k < batch.iterations.size(); ++k) {
            merge(batch.places[k], *batch.iterations[k]);
            batch.iterations[k].reset();
        }
        if (drawAhead) {
            if (Status st = drawing.wait(); !st) return st;
            batch = std::move(ahead);
            ahead = DrawnBatch{};
        } else if (batch.finished) {
            return {};
        } else {
            batch = cursor.draw(capacity, minimal());
        }
    }
}

// Minimal subsets open the jobs of one size at a time, the other strategies every job at once.
Status SimulationPipeline::runExchanged(LociSetEnumeration& sets) {
    const JobNumbering jobs(s_.iterations);
    if (!minimal()) s_.exchange->open(jobs.jobsOf(setTotal_));
    IterationPlace place;
    while (true) {
        place.sizeStarts = sets.sizeBoundaryAhead();
        if (!sets.next(place.set)) {
            s_.exchange->allTaken();
            return {};
        }
        place.lastOfSize = sets.lastOfSize();
        place.role = lociSetRole(s_.strategy, place.set, s_.locusCount);
        if (minimal() && place.sizeStarts)
            s_.exchange->open(jobs.jobsOf(subsetsThroughSize(s_.locusCount, s_.startSize, place.set.size)));
        for (int i = 0; i < s_.iterations; ++i) {
            place.iteration = i;
            place.first = i == 0;
            place.last = i == s_.iterations - 1;
            if (cancelRequested(s_.cancel)) return Status::error(CancelledMessage);
            const std::uint64_t number = jobs.job(place.set.ordinal, i);
            std::string payload;
            if (Status st = s_.exchange->take(number, payload); !st) return st;
            if (place.first) writing_.startSet(place);
            IterationPtr iteration;
            if (Status st = writing_.decode(payload, number, place, iteration); !st) return st;
            mergeStarted(place, *iteration);
        }
    }
}

}  // namespace kivra
