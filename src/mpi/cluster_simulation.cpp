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

// What a rank knows of the run as it is set up.
struct RankRun {
    MPI_Comm comm;
    int rank = 0, ranks = 1;
    std::string host;
    int threads = 1;
    SimulationRequest request;
    bool folderMade = false;  // rank 0's: the run made the project folder
    ProjectLock lock;         // rank 0's, for the length of the run
    RunStart start;
    std::unique_ptr<IterationWorker> worker;
};

// Rank 0 checks everything first, so an input error is printed once and before any work. The exit code
// of its refusal, 0 when it passed.
int checkOnRankZero(const SimulateOptions& options, RankRun& run, std::ostream& err) {
    std::error_code ec;
    run.folderMade = !std::filesystem::exists(options.project, ec);
    Result<SimulationRequest> prepared = prepareSimulation(options, ProjectFolder::Create, err);
    if (!prepared) return reportFailure(prepared.failure(), err);
    run.request = std::move(prepared.value());
    const Status locked = run.lock.acquire(options.project, options.project);
    recordCommand(run.request, options.commandLine);
    return locked ? 0 : reportFailure(locked.failure(), err);
}

// The other ranks prepare the same run, from the same options, without touching the project folder;
// every rank then makes its worker. Why the rank cannot take part, empty when it can.
std::string prepareEveryRank(const SimulateOptions& options, const std::string& arguments,
                             const std::string& startBytes, RankRun& run) {
    std::string failure;
    if (Status st = decodeStart(startBytes, run.start); !st)
        failure = st.message();
    else if (run.start.arguments != arguments)
        failure = "the rank was started with other options than rank 0";
    if (run.rank != 0 && failure.empty()) {
        std::ostringstream notes;
        Result<SimulationRequest> prepared = prepareSimulation(options, ProjectFolder::Leave, notes);
        if (!prepared) {
            failure = prepared.message();
        } else {
            run.request = std::move(prepared.value());
            failure = compareDigests(inputDigests(run.request), run.start.inputs).message();
        }
        clearProgress(run.request);
    }
    setSeed(run.request, run.start.seed);
    setThreads(run.request, run.threads);
    if (failure.empty()) {
        Result<std::unique_ptr<IterationWorker>> worker = makeIterationWorker(run.request);
        if (worker)
            run.worker = std::move(worker.value());
        else
            failure = worker.message();
    }
    return failure;
}

// Rank 0 runs the simulation, taking iterations from the other ranks, and reports its end; the exit code.
int coordinateOnRankZero(const SimulateOptions& options, RankRun& run, const RankTeam& team,
                         const std::optional<std::string>& localFailure, std::ostream& out,
                         std::ostream& err) {
    printClockSeed(options, run.start.seed, out);
    RunStatistics statistics;
    const SimulationOutcome outcome = coordinateRun(
        run.comm, team, run.worker.get(), localFailure,
        [&run](IterationExchange& exchange) {
            run.request.nonSexed.exchange = &exchange;
            run.request.sexedSettings.exchange = &exchange;
            return runSimulation(run.request);
        },
        statistics);
    run.lock.release();
    if (outcome.result == RunResult::Failed) removeFolderOfRefusedRun(options.project, run.folderMade);
    const int code = reportOutcome(outcome, out, err);
    if (statisticsWanted()) {
        printStatistics(statistics, err);
        printThreads(team.threads, err);
    }
    out.flush();
    err.flush();
    // A rank that stopped answering never joins the end of the job.
    if (statistics.silentRank >= 0) MPI_Abort(run.comm, code);
    return code;
}

}  // namespace

int runClusterSimulation(const SimulateOptions& options, const ClusterOptions& cluster,
                         const std::string& arguments, MPI_Comm comm, std::ostream& out, std::ostream& err) {
    const std::chrono::milliseconds silenceLimit = std::chrono::seconds(cluster.rankTimeoutSeconds);
    RankRun run;
    run.comm = comm;
    MPI_Comm_rank(comm, &run.rank);
    MPI_Comm_size(comm, &run.ranks);
    run.host = hostName();
    run.threads = threadsOfRank(comm, threadsFrom(options.threads));
    const int rank = run.rank;

    int verdict = rank == 0 ? checkOnRankZero(options, run, err) : 0;
    verdict = broadcastNumber(comm, verdict);
    if (verdict != 0) return verdict;

    std::string startBytes;
    if (rank == 0) startBytes = encodeStart({arguments, seedOf(run.request), inputDigests(run.request)});
    startBytes = broadcastText(comm, startBytes);
    const std::string rankZeroHost = broadcastText(comm, run.host);
    const std::string failure = prepareEveryRank(options, arguments, startBytes, run);

    const std::vector<int> threadsOfRanks = gatherNumbers(comm, run.threads);
    const std::vector<std::string> hosts = gatherTexts(comm, run.host);
    const std::vector<std::string> failures =
        gatherTexts(comm, failure.empty() || rank == 0 ? failure : rankFailure(rank, run.host, failure));
    // When rank 0's own worker failed, the other ranks most likely fail the same way: the merge runs
    // and reports it as the run on one machine would.
    std::optional<std::string> localFailure;
    if (rank == 0) {
        if (!failure.empty()) {
            localFailure = failure;
        } else {
            for (int r = 1; r < run.ranks && verdict == 0; ++r) {
                if (failures[r].empty()) continue;
                verdict = reportFailure({FailureKind::Input, failures[r]}, err);
            }
        }
    }
    verdict = broadcastNumber(comm, verdict);
    if (verdict != 0) {
        if (rank == 0) {
            run.lock.release();
            removeFolderOfRefusedRun(options.project, run.folderMade);
        }
        return verdict;
    }

    int code = 0;
    if (rank == 0)
        code = coordinateOnRankZero(options, run, RankTeam{threadsOfRanks, hosts, silenceLimit}, localFailure,
                                    out, err);
    else
        serveRun(comm, rank, run.host, run.worker.get(), silenceLimit, rankZeroHost);
    return broadcastNumber(comm, code);
}

}  // namespace kivra::mpi
