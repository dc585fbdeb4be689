#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/simulation_request.h"
#include "model/status.h"

namespace kivra::mpi {

// The parts of a prepared simulation that the ranks of a run set or compare, whatever its mode.
std::uint32_t seedOf(const SimulationRequest& request);
void setSeed(SimulationRequest& request, std::uint32_t seed);
// The worker threads of the rank, and no progress line (only rank 0 shows one).
void setThreads(SimulationRequest& request, int threads);
void clearProgress(SimulationRequest& request);

// The worker of the request's mode, replaying the run from its seed; a failure when the inputs cannot
// be read.
Result<std::unique_ptr<IterationWorker>> makeIterationWorker(const SimulationRequest& request);

// The input files the run reads, each with a digest of its bytes: every rank must read the same.
struct InputDigest {
    std::string path;
    std::uint64_t digest = 0;
};
std::vector<InputDigest> inputDigests(const SimulationRequest& request);
std::string encodeDigests(const std::vector<InputDigest>& digests);
Status decodeDigests(const std::string& bytes, std::vector<InputDigest>& digests);
// Ok when every input file is rank 0's; else the failure naming the first that differs.
Status compareDigests(const std::vector<InputDigest>& mine, const std::vector<InputDigest>& rankZero);

}  // namespace kivra::mpi
