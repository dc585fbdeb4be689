#include "simulation/pipeline_worker.h"

#include "allocation/allocation_passes.h"

namespace kivra {

Status PipelineWorker::prepare() {
    if (Status st = drawing_.prepareWorker(); !st) return st;
    start();
    return {};
}

void PipelineWorker::start() {
    sets_ = std::make_unique<LociSetEnumeration>(s_.strategy, *s_.loci, s_.locusCount, s_.startSize);
    cursor_.emplace(*sets_, drawing_, s_);
}

Status PipelineWorker::work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
    results.clear();
    if (!cursor_) return Status::error("The worker of the run is not prepared");
    if (first < job_) return Status::error("Iteration jobs must be handed out in increasing order");
    const Status pastEnd =
        Status::error("Iteration job " + std::to_string(first + count - 1) + " is past the end of the run");
    if (!cursor_->replay(first - job_)) return pastEnd;
    job_ = first;
    DrawnBatch batch = cursor_->draw(static_cast<std::size_t>(count), false);
    if (!batch.status) return batch.status;
    if (batch.iterations.size() != count) return pastEnd;
    job_ += count;
    if (Status st = allocateBatch(drawing_, effectiveThreadCount(s_.threads), batch.iterations); !st)
        return st;
    results.reserve(count);
    for (std::size_t k = 0; k < batch.iterations.size(); ++k)
        results.push_back(drawing_.encode(first + k, *batch.iterations[k]));
    return {};
}

}  // namespace kivra
