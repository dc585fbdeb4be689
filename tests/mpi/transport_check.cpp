// The transport of a run between ranks, without the simulation: started by mpirun, every rank runs a
// fake worker whose result of a job is a text made from the job number, and rank 0 runs a fake merge
// that opens the jobs in steps (as a minimal-subsets run does) and checks every result it takes.
// Usage: transport_check [--threads N] [--fail-at JOB]
//   --fail-at: the worker that gets this job fails on it; the merge must then end with that rank's
//   message. Exit code 0 when every check passed.
#include <mpi.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "mpi/collectives.h"
#include "mpi/coordinator.h"
#include "mpi/messages.h"

namespace {

using namespace kivra;

std::string resultOf(std::uint64_t job) {
    return "job " + std::to_string(job) + std::string(job % 9, '+');
}

class FakeWorker : public IterationWorker {
  public:
    explicit FakeWorker(long failAt) : failAt_(failAt) {}
    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        if (first < end_) return Status::error("jobs handed out out of order");
        results.clear();
        for (std::uint64_t job = first; job < first + count; ++job) {
            if (failAt_ >= 0 && job == static_cast<std::uint64_t>(failAt_))
                return Status::error("cannot work out job " + std::to_string(job));
            results.push_back(resultOf(job));
        }
        end_ = first + count;
        return {};
    }

  private:
    long failAt_;
    std::uint64_t end_ = 0;
};

SimulationOutcome fakeMerge(IterationExchange& exchange) {
    std::uint64_t job = 0;
    for (const std::uint64_t open : {1u, 9u, 9u, 40u, 41u, 400u}) {
        exchange.open(open);
        for (; job < open; ++job) {
            std::string result;
            if (Status st = exchange.take(job, result); !st) return {RunResult::Failed, st.message()};
            if (result != resultOf(job))
                return {RunResult::Failed, "job " + std::to_string(job) + " has a wrong result"};
        }
    }
    return {RunResult::Completed, "merged " + std::to_string(job) + " jobs"};
}

int check(int argc, char** argv, MPI_Comm comm) {
    int threads = 1;
    long failAt = -1;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string option = argv[k];
        if (option == "--threads") threads = std::atoi(argv[k + 1]);
        if (option == "--fail-at") failAt = std::atol(argv[k + 1]);
    }
    int rank = 0;
    MPI_Comm_rank(comm, &rank);
    FakeWorker worker(failAt);
    const std::string host = mpi::hostName();
    const mpi::RankTeam team{mpi::gatherNumbers(comm, threads), mpi::gatherTexts(comm, host)};
    int passed = 1;
    if (rank == 0) {
        mpi::RunStatistics statistics;
        const SimulationOutcome outcome = mpi::coordinateRun(comm, team, &worker, {}, fakeMerge, statistics);
        std::cout << outcome.message << '\n';
        if (failAt < 0) {
            passed = outcome.result == RunResult::Completed && outcome.message == "merged 400 jobs" &&
                     statistics.jobsOfRankZero + statistics.jobsOfOtherRanks == 400;
        } else {
            const std::string tail = ": cannot work out job " + std::to_string(failAt);
            passed = outcome.result == RunResult::Failed && outcome.message.rfind("Rank ", 0) == 0 &&
                     outcome.message.size() > tail.size() &&
                     outcome.message.compare(outcome.message.size() - tail.size(), tail.size(), tail) == 0;
        }
        if (!passed) std::cout << "FAILED\n";
    } else {
        mpi::serveRun(comm, rank, host, &worker);
    }
    return mpi::broadcastNumber(comm, passed) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    const int code = provided >= MPI_THREAD_FUNNELED ? check(argc, argv, MPI_COMM_WORLD) : 1;
    MPI_Finalize();
    return code;
}
