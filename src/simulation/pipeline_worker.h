#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"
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
    Status prepare();
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override;

  private:
    const PipelineSettings& s_;
    IterationDrawing& drawing_;
    std::unique_ptr<LociSetEnumeration> sets_;
    std::optional<DrawingCursor> cursor_;
    std::uint64_t job_ = 0;  // the job the drawing makes next
};

// A worker of a mode: the mode's settings (kept, the mode refers to them), the mode made from them and
// the pipeline's worker over it. Mode has Mode(const Settings&), pipeline() and drawing().
template <typename Mode, typename Settings>
class ModeWorker : public IterationWorker {
  public:
    explicit ModeWorker(const Settings& settings)
        : settings_(settings), mode_(settings_), worker_(mode_.pipeline(), mode_.drawing()) {}
    Status prepare() { return worker_.prepare(); }
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        return worker_.work(first, count, results);
    }

  private:
    Settings settings_;
    Mode mode_;
    PipelineWorker worker_;
};

// One worker of Mode per thread of the settings, as one worker: each runs on one thread, without
// the caller's progress or exchange, and is prepared before it is handed out.
template <typename Mode, typename Settings>
std::unique_ptr<IterationWorker> makeModeWorker(const Settings& settings, Status& status) {
    Settings single = settings;
    single.threads = 1;
    single.progress = {};
    single.exchange = nullptr;
    auto makePart = [&single](Status& st) -> std::unique_ptr<IterationWorker> {
        auto worker = std::make_unique<ModeWorker<Mode, Settings>>(single);
        st = worker->prepare();
        if (!st) return nullptr;
        return worker;
    };
    return makeParallelWorker(effectiveThreadCount(settings.threads), makePart, status);
}

}  // namespace kivra
