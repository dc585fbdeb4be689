#include "mpi/cluster_simulation.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/simulation_preparation.h"
#include "model/project_lock.h"
#include "mpi/collectives.h"
#include "mpi/coordinator.h"
#include "mpi/messages.h"
#include "mpi/run_request.h"
#include "simulation/byte_buffer.h"

namespace kivra::mpi {
namespace {

// What rank 0 tells the other ranks once its checks passed: its options, the seed and the input files
// it read.
struct RunStart {
    std::string arguments;
    std::uint32_t seed = 0;
    std::vector<InputDigest> inputs;
};

std::string encodeStart(const RunStart& start) {
    ByteWriter w;
    w.putText(start.arguments);
    w.put(start.seed);
    w.putText(encodeDigests(start.inputs));
    return w.take();
}

Status decodeStart(const std::string& bytes, RunStart& start) {
    ByteReader r(bytes);
    std::string list;
    if (!r.getText(start.arguments) || !r.get(start.seed) || !r.getText(list) || !r.atEnd())
        return Status::error("The start of the run is damaged");
    return decodeDigests(list, start.inputs);
}

void printStatistics(const RunStatistics& s, std::ostream& err) {
    const std::uint64_t jobs = s.jobsOfRankZero + s.jobsOfOtherRanks;
    std::ostringstream perIteration;
    perIteration.precision(1);
    perIteration << std::fixed
                 << (s.jobsOfOtherRanks ? static_cast<double>(s.bytesReceived) / s.jobsOfOtherRanks : 0.0);
    err << "kivra-mpi statistics: " << jobs << " jobs, " << s.jobsOfOtherRanks << " on other ranks, "
        << s.bytesReceived << " bytes of results received, " << perIteration.str()
        << " bytes per iteration\n";
}

void printThreads(const std::vector<int>& threadsOfRanks, std::ostream& err) {
    err << "kivra-mpi threads of the ranks:";
    for (const int threads : threadsOfRanks) err << ' ' << threads;
    err << '\n';
}

bool statisticsWanted() {
    const char* value = std::getenv("KIVRA_MPI_STATISTICS");
    return value && std::string(value) == "1";
}

}  // namespace

int runClusterSimulation(const SimulateOptions& options, const ClusterOptions& cluster,
                         const std::string& arguments, MPI_Comm comm, std::ostream& out, std::ostream& err) {
    const std::chrono::milliseconds silenceLimit = std::chrono::seconds(cluster.rankTimeoutSeconds);
    int rank = 0, ranks = 1;
    MPI_Comm_rank(comm, &rank);
    MPI_Comm_size(comm, &ranks);
    const std::string host = hostName();
    const int threads = threadsOfRank(comm, threadsFrom(options.threads));

    // Rank 0 checks everything first, so an input error is printed once and before any work.
    SimulationRequest request;
    int verdict = 0;
    bool folderMade = false;
    ProjectLock lock;  // rank 0's, for the length of the run
    if (rank == 0) {
        std::error_code ec;
        folderMade = !std::filesystem::exists(options.project, ec);
        Result<SimulationRequest> prepared = prepareSimulation(options, ProjectFolder::Create, err);
        if (prepared)
            request = std::move(prepared.value());
        else
            verdict = reportFailure(prepared.failure(), err);
        if (verdict == 0) {
            if (Status st = lock.acquire(options.project, options.project); !st)
                verdict = reportFailure(st.failure(), err);
            recordCommand(request, options.commandLine);
        }
    }
    verdict = broadcastNumber(comm, verdict);
    if (verdict != 0) return verdict;

    std::string startBytes;
    if (rank == 0) startBytes = encodeStart({arguments, seedOf(request), inputDigests(request)});
    startBytes = broadcastText(comm, startBytes);
    const std::string rankZeroHost = broadcastText(comm, host);

    // The other ranks prepare the same run, from the same options, without touching the project folder.
    std::string failure;
    RunStart start;
    if (Status st = decodeStart(startBytes, start); !st)
        failure = st.message();
    else if (start.arguments != arguments)
        failure = "the rank was started with other options than rank 0";
    if (rank != 0 && failure.empty()) {
        std::ostringstream notes;
        Result<SimulationRequest> prepared = prepareSimulation(options, ProjectFolder::Leave, notes);
        if (!prepared) {
            failure = prepared.message();
        } else {
            request = std::move(prepared.value());
            failure = compareDigests(inputDigests(request), start.inputs);
        }
        clearProgress(request);
    }
    setSeed(request, start.seed);
    setThreads(request, threads);
    std::unique_ptr<IterationWorker> worker;
    if (failure.empty()) {
        Status status;
        worker = makeIterationWorker(request, status);
        if (!status) failure = status.message();
    }

    const std::vector<int> threadsOfRanks = gatherNumbers(comm, threads);
    const std::vector<std::string> hosts = gatherTexts(comm, host);
    const std::vector<std::string> failures =
        gatherTexts(comm, failure.empty() || rank == 0 ? failure : rankFailure(rank, host, failure));
    // When rank 0's own worker failed, the other ranks most likely fail the same way: the merge runs
    // and reports it as the run on one machine would.
    std::optional<std::string> localFailure;
    if (rank == 0) {
        if (!failure.empty()) {
            localFailure = failure;
        } else {
            for (int r = 1; r < ranks && verdict == 0; ++r) {
                if (failures[r].empty()) continue;
                err << failures[r] << '\n';
                verdict = ExitInputError;
            }
        }
    }
    verdict = broadcastNumber(comm, verdict);
    if (verdict != 0) {
        if (rank == 0) {
            lock.release();
            removeFolderOfRefusedRun(options.project, folderMade);
        }
        return verdict;
    }

    int code = 0;
    if (rank == 0) {
        printClockSeed(options, start.seed, out);
        const RankTeam team{threadsOfRanks, hosts, silenceLimit};
        RunStatistics statistics;
        const SimulationOutcome outcome = coordinateRun(
            comm, team, worker.get(), localFailure,
            [&request](IterationExchange& exchange) {
                request.nonSexed.exchange = &exchange;
                request.sexedSettings.exchange = &exchange;
                return runSimulation(request);
            },
            statistics);
        lock.release();
        if (outcome.result == RunResult::Failed) removeFolderOfRefusedRun(options.project, folderMade);
        code = reportOutcome(outcome, out, err);
        if (statisticsWanted()) {
            printStatistics(statistics, err);
            printThreads(threadsOfRanks, err);
        }
        out.flush();
        err.flush();
        // A rank that stopped answering never joins the end of the job.
        if (statistics.silentRank >= 0) MPI_Abort(comm, code);
    } else {
        serveRun(comm, rank, host, worker.get(), silenceLimit, rankZeroHost);
    }
    return broadcastNumber(comm, code);
}

}  // namespace kivra::mpi
