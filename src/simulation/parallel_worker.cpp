#include "simulation/parallel_worker.h"

#include "model/parallel_tasks.h"

namespace kivra {

Status ParallelWorker::work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
    results.clear();
    const std::uint64_t parts = parts_.size();
    std::vector<std::vector<std::string>> blocks(parts_.size());
    // Part k works out the k-th run of consecutive jobs; every part sees its jobs in increasing order
    // from one block to the next.
    auto runOf = [&](std::uint64_t k) { return first + count * k / parts; };
    const Status worked = runSideBySide(static_cast<int>(parts), [&](int part) -> Status {
        const auto k = static_cast<std::uint64_t>(part);
        if (runOf(k + 1) == runOf(k)) return {};
        return parts_[k]->work(runOf(k), runOf(k + 1) - runOf(k), blocks[k]);
    });
    if (!worked) return worked;
    results.reserve(count);
    for (auto& block : blocks)
        for (std::string& r : block) results.push_back(std::move(r));
    return {};
}

std::unique_ptr<IterationWorker> makeParallelWorker(int threads, const WorkerFactory& make, Status& status) {
    std::vector<std::unique_ptr<IterationWorker>> parts(static_cast<std::size_t>(threads < 1 ? 1 : threads));
    std::vector<Status> made(parts.size());
    if (Status st = runSideBySide(static_cast<int>(parts.size()),
                                  [&](int k) -> Status {
                                      parts[k] = make(made[k]);
                                      return {};
                                  });
        !st) {
        status = st;
        return nullptr;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!parts[k]) {
            status = made[k] ? Status::error("A worker of the run could not be made") : made[k];
            return nullptr;
        }
    }
    status = {};
    if (parts.size() == 1) return std::move(parts[0]);
    return std::make_unique<ParallelWorker>(std::move(parts));
}

}  // namespace kivra
