#include <algorithm>

#include "allocation/allocation_passes.h"
#include "allocation/loci_choice.h"
#include "model/parallel_tasks.h"
#include "simulation/loci_sets.h"
#include "simulation/parallel_worker.h"
#include "simulation/sexed/sexed_iteration.h"
#include "simulation/sexed/sexed_run.h"

namespace kivra {
namespace {

// The working side of a sexed run spread over processes: the loci sets in run order, every iteration
// drawn (or only replayed, when another process works it out) from the same seed.
class SexedIterationWorker : public IterationWorker {
  public:
    // run_ is built from the member settings_ and not from the argument, which may be gone while
    // the worker still runs.
    explicit SexedIterationWorker(const SexedSimulationSettings& settings)
        : settings_(settings), run_(settings_) {}

    Status prepare() {
        if (Status st = prepareSexedRun(run_); !st) return st;
        ParentageData& shape = run_.shape;
        if (run_.cumulative) {
            for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 1;
            auto d = newRunTable(shape);
            AlleleCatalogue values;
            if (Status st = buildCumulativeLadder(run_, *d, values); !st) return st;
            for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 0;
        }
        writes_.rebuildLadder = !run_.cumulative;
        sets_ = std::make_unique<LociSetEnumeration>(settings_.strategy, settings_.loci, shape.locusCount,
                                                     settings_.startSize);
        return {};
    }

    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        results.clear();
        if (first < job_) return Status::error("Iteration jobs must be handed out in increasing order");
        const int iterations = settings_.iterations;
        std::vector<SexedIterationWork> works;
        works.reserve(static_cast<std::size_t>(count));
        for (; job_ < first + count; ++job_, ++iteration_) {
            if (!haveSet_ || iteration_ == iterations) {
                if (!nextSet())
                    return Status::error("Iteration job " + std::to_string(first + count - 1) +
                                         " is past the end of the run");
                haveSet_ = true;
                iteration_ = 0;
            }
            if (job_ < first) {
                replayIteration(run_);
                continue;
            }
            if (!samplesReady_) {
                if (Status st = prepareSamples(run_); !st) return st;
                samplesReady_ = true;
            }
            SexedIterationWork w;
            w.iteration = iteration_;
            if (Status st = produceIteration(run_, writes_, w); !st) return st;
            works.push_back(std::move(w));
        }
        const int jobs = static_cast<int>(works.size());
        const int threads = effectiveThreadCount(settings_.threads);
        if (Status st = parallelLoop(threads, jobs, 1, [&](int j) { allocateIteration(run_, works[j]); });
            !st)
            return st;
        results.reserve(works.size());
        for (int j = 0; j < jobs; ++j) {
            SexedIterationWork& w = works[j];
            const bool last = w.iteration == iterations - 1;
            if (!last) w.generated.clear();  // the files keep the texts of a loci set's last iteration
            if (last && settings_.keepTransmission) {
                AlleleCatalogue offspring, table;
                countLastIteration(*w.data, w.classEnd, offspring, table);
                results.push_back(
                    encodeSexedPayload(first + j, w, run_.shape.locusCount, &offspring, &table));
            } else {
                results.push_back(encodeSexedPayload(first + j, w, run_.shape.locusCount, nullptr, nullptr));
            }
        }
        return {};
    }

  private:
    // Puts the loci of the next set in use, as the run does before running it; false at the end.
    bool nextSet() {
        samplesReady_ = false;
        LociSet set;
        if (!sets_->next(set)) return false;
        useLociSet(run_.shape, set, settings_.strategy);
        return true;
    }

    SexedSimulationSettings settings_;  // the run keeps a reference to it
    SexedRun run_;
    LociSetWrites writes_;
    // Where the drawing stands: the loci set, its next iteration and the job that makes.
    bool haveSet_ = false, samplesReady_ = false;
    int iteration_ = 0;
    std::uint64_t job_ = 0;
    std::unique_ptr<LociSetEnumeration> sets_;
};

}  // namespace

std::unique_ptr<IterationWorker> makeSexedIterationWorker(const SexedSimulationSettings& settings,
                                                          Status& status) {
    return makeWorkerPerThread<SexedIterationWorker>(settings, status);
}

}  // namespace kivra
