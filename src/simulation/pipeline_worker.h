#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"
#include "model/parallel_tasks.h"
#include "model/status.h"
#include "simulation/iteration_exchange.h"
#include "simulation/loci_sets.h"
#include "simulation/parallel_worker.h"
#include "simulation/pipeline_drawing.h"
#include "simulation/simulation_mode.h"

namespace kivra {

// The working side of a run spread over threads or processes, whatever the mode: the loci sets of
// the run's one enumeration (every one: the merge alone knows where the minimal subsets stop), every
// iteration drawn from the same seed, or only replayed when another worker works it out.
class PipelineWorker : public IterationWorker {
  public:
    PipelineWorker(const PipelineSettings& settings, IterationDrawing& drawing)
        : s_(settings), drawing_(drawing) {}
    // The drawing's set-up, then start().
    Status prepare();
    // The loci sets and the drawing at the start of the run, for a drawing set up already.
    void start();
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override;

  private:
    const PipelineSettings& s_;
    IterationDrawing& drawing_;
    std::unique_ptr<LociSetEnumeration> sets_;
    std::optional<DrawingCursor> cursor_;
    std::uint64_t job_ = 0;  // the job the drawing makes next
};

// A worker of a mode: the mode's settings (kept, the mode refers to them), the mode made from them and
// the pipeline's worker over it. Mode has Mode(const Settings&), pipeline() and drawing(), and may
// have prepareWorkerLike(const Mode&): the set-up of a worker taken over from another's.
template <typename Mode, typename Settings>
class ModeWorker : public IterationWorker {
  public:
    explicit ModeWorker(const Settings& settings)
        : settings_(settings), mode_(settings_), worker_(mode_.pipeline(), mode_.drawing()) {}
    Status prepare() { return worker_.prepare(); }
    // The set-up of a worker of the same settings prepared already, taken over where the mode can (its
    // inputs read and checked once), else made again.
    Status prepareLike(const ModeWorker& prepared) {
        if constexpr (requires { mode_.prepareWorkerLike(prepared.mode_); }) {
            if (Status st = mode_.prepareWorkerLike(prepared.mode_); !st) return st;
            worker_.start();
            return {};
        } else {
            return prepare();
        }
    }
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        return worker_.work(first, count, results);
    }
    // prepareLike(prepared) left to finishSetUp, on the worker's own thread.
    void takeOverLater(const ModeWorker& prepared) { like_ = &prepared; }
    Status finishSetUp() override {
        const ModeWorker* prepared = like_;
        like_ = nullptr;
        return prepared ? prepareLike(*prepared) : Status{};
    }

  private:
    const ModeWorker* like_ = nullptr;
    Settings settings_;
    Mode mode_;
    PipelineWorker worker_;
};

// `count` workers of Mode, each to run on one thread, without the caller's progress or exchange: the
// first is prepared on the calling thread, the others side by side from it, or, with
// setUpOnTheirThreads, each by its finishSetUp on the thread that then works its jobs (the first
// worker must then stay unchanged until every other has finished). None and the first failure when
// one cannot be made.
template <typename Mode, typename Settings>
std::vector<std::unique_ptr<IterationWorker>> makeModeWorkers(const Settings& settings, int count,
                                                              Status& status,
                                                              bool setUpOnTheirThreads = false) {
    using Worker = ModeWorker<Mode, Settings>;
    Settings single = settings;
    single.threads = 1;
    single.progress = {};
    single.exchange = nullptr;
    std::vector<std::unique_ptr<Worker>> made(static_cast<std::size_t>(count < 1 ? 1 : count));
    TaskFailures first;
    first.run([&] {
        made[0] = std::make_unique<Worker>(single);
        return made[0]->prepare();
    });
    status = first.first();
    if (status && setUpOnTheirThreads) {
        TaskFailures making;
        making.run([&] {
            for (std::size_t k = 1; k < made.size(); ++k) {
                made[k] = std::make_unique<Worker>(single);
                made[k]->takeOverLater(*made[0]);
            }
        });
        status = making.first();
    } else if (status)
        status = runSideBySide(static_cast<int>(made.size()) - 1, [&](int k) -> Status {
            auto& worker = made[static_cast<std::size_t>(k) + 1];
            worker = std::make_unique<Worker>(single);
            return worker->prepareLike(*made[0]);
        });
    std::vector<std::unique_ptr<IterationWorker>> workers;
    if (!status) return workers;
    for (auto& worker : made) workers.push_back(std::move(worker));
    return workers;
}

// One worker of Mode per thread of the settings, as one worker (see makeModeWorkers).
template <typename Mode, typename Settings>
std::unique_ptr<IterationWorker> makeModeWorker(const Settings& settings, Status& status) {
    auto parts = makeModeWorkers<Mode, Settings>(settings, effectiveThreadCount(settings.threads), status);
    if (!status) return nullptr;
    if (parts.size() == 1) return std::move(parts[0]);
    return std::make_unique<ParallelWorker>(std::move(parts));
}

}  // namespace kivra
