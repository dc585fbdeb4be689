#include "simulation/parallel_worker.h"

#include <thread>

namespace kivra {

Status ParallelWorker::work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
    results.clear();
    const std::uint64_t parts = parts_.size();
    std::vector<std::vector<std::string>> blocks(parts_.size());
    std::vector<Status> status(parts_.size());
    std::vector<std::thread> threads;
    // Part k works out the k-th run of consecutive jobs; every part sees its jobs in increasing order
    // from one block to the next.
    auto runOf = [&](std::uint64_t k) { return first + count * k / parts; };
    for (std::uint64_t k = 1; k < parts; ++k)
        if (runOf(k + 1) > runOf(k))
            threads.emplace_back(
                [&, k] { status[k] = parts_[k]->work(runOf(k), runOf(k + 1) - runOf(k), blocks[k]); });
    if (runOf(1) > first) status[0] = parts_[0]->work(first, runOf(1) - first, blocks[0]);
    for (std::thread& t : threads) t.join();
    for (const Status& s : status)
        if (!s) return s;
    results.reserve(count);
    for (auto& block : blocks)
        for (std::string& r : block) results.push_back(std::move(r));
    return {};
}

std::unique_ptr<IterationWorker> makeParallelWorker(int threads, const WorkerFactory& make, Status& status) {
    std::vector<std::unique_ptr<IterationWorker>> parts(static_cast<std::size_t>(threads < 1 ? 1 : threads));
    std::vector<Status> made(parts.size());
    {
        std::vector<std::thread> making;
        for (std::size_t k = 0; k < parts.size(); ++k)
            making.emplace_back([&, k] { parts[k] = make(made[k]); });
        for (std::thread& t : making) t.join();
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
