#pragma once

#include <memory>
#include <vector>

#include "allocation/allocation_passes.h"
#include "simulation/iteration_exchange.h"

namespace kivra {

// A worker with several threads, made of one single-threaded worker per thread, so each thread draws
// its own iterations and only replays the others'. work() cuts a block of jobs into as many runs of
// consecutive jobs, worked out side by side. workBlocks() keeps every thread busy instead: the blocks
// are cut into runs of at most two jobs that the threads take in job order as they come free, so a
// thread done early goes on with the next block while the slowest run of a block still works.
class ParallelWorker : public IterationWorker {
  public:
    explicit ParallelWorker(std::vector<std::unique_ptr<IterationWorker>> parts) : parts_(std::move(parts)) {}
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override;
    Status workBlocks(const BlockFeed& feed) override;

  private:
    std::vector<std::unique_ptr<IterationWorker>> parts_;
};

}  // namespace kivra
