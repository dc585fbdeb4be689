#include "mpi/coordinator.h"

#include <chrono>
#include <thread>

#include "model/parallel_tasks.h"
#include "mpi/channel.h"
#include "mpi/messages.h"
#include "mpi/result_exchange.h"
#include "mpi/test_fault.h"

namespace kivra::mpi {
namespace {

constexpr std::chrono::microseconds IdlePause(IdlePauseMicroseconds);
constexpr std::chrono::microseconds AloneWait = std::chrono::seconds(1);

const std::string& hostOf(const RankTeam& team, int rank) {
    static const std::string unknown = "an unknown machine";
    return rank >= 0 && static_cast<std::size_t>(rank) < team.hosts.size() ? team.hosts[rank] : unknown;
}

// Rank 0's own worker: blocks from the exchange until the run ends.
void workLocally(IterationWorker& worker, ResultExchange& exchange, const std::string& host) {
    IterationWorker::BlockFeed feed;
    feed.next = [&](std::uint64_t& first, std::uint64_t& count) {
        JobBlock block;
        if (!exchange.nextLocalBlock(block)) return false;
        first = block.first;
        count = block.count;
        return true;
    };
    feed.done = [&](std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
        killIfTestAsks(0);
        stopIfTestAsks(0);
        exchange.deliver(0, JobBlock{first, count}, std::move(results));
        return Status{};
    };
    feed.failed = [&](const Status& failure) { exchange.fail(rankFailure(0, host, failure.message())); };
    (void)worker.workBlocks(feed);
}

// A message of another rank during the run.
void handle(const Message& m, const RankTeam& team, ResultExchange& exchange, RunStatistics& statistics) {
    const std::string& host = hostOf(team, m.source);
    switch (m.tag) {
        case Tag::Results: {
            statistics.bytesReceived += m.bytes.size();
            JobBlock block;
            std::vector<std::string> results;
            if (Status st = decodeResults(m.bytes, block, results); !st)
                exchange.fail(rankFailure(m.source, host, st.message()));
            else
                exchange.deliver(m.source, block, std::move(results));
            return;
        }
        case Tag::Failure:
            exchange.fail(m.bytes);
            return;
        case Tag::Alive:
            return;
        default:
            exchange.fail(rankFailure(m.source, host, "the rank stopped before the end of the run"));
            return;
    }
}

// Rank 0's side of the conversation with the other ranks during a run.
class RankTalk {
  public:
    RankTalk(MPI_Comm comm, int ranks, const RankTeam& team, ResultExchange& exchange,
             RunStatistics& statistics)
        : ranks_(ranks),
          team_(team),
          channel_(comm),
          exchange_(exchange),
          statistics_(statistics),
          silence_(ranks, team.silenceLimit, SilenceWatch::Clock::now()) {}

    // Blocks out, results in, and a sign of life to every rank, until the run is finished.
    void untilFinished() {
        const auto heartbeat = heartbeatInterval(team_.silenceLimit);
        auto lastSign = SilenceWatch::Clock::now();
        Message message;
        while (!exchange_.finished()) {
            if (const auto now = SilenceWatch::Clock::now(); now - lastSign >= heartbeat) {
                for (int rank = 1; rank < ranks_; ++rank)
                    if (rank != statistics_.silentRank) channel_.sendNow(rank, Tag::Alive);
                lastSign = now;
            }
            // At most one message per rank before the answers go out, so that busy ranks do not hold up
            // the blocks of the others.
            bool busy = false;
            for (int k = 0; k < ranks_ && channel_.receive(MPI_ANY_SOURCE, message); ++k) {
                busy = true;
                silence_.heard(message.source, SilenceWatch::Clock::now());
                handle(message, team_, exchange_, statistics_);
            }
            if (statistics_.silentRank < 0)
                if (const int silent = silence_.silentRank(SilenceWatch::Clock::now()); silent >= 0)
                    noAnswer(silent);
            for (const auto& [rank, block] : exchange_.assignOtherRanks())
                channel_.sendNow(rank, Tag::Block, encodeBlock(block));
            // Alone, rank 0 has no one to hear from: this thread waits for the end of the run.
            if (!busy) exchange_.waitForActivity(ranks_ > 1 ? IdlePause : AloneWait);
        }
    }

    // Every other rank is stopped; what it sent meanwhile is read and dropped, up to its answer. A rank
    // that stopped answering is not waited for: the job is then aborted.
    void stopOtherRanks() {
        if (statistics_.silentRank >= 0) silence_.finished(statistics_.silentRank);
        for (int rank = 1; rank < ranks_; ++rank)
            if (rank != statistics_.silentRank) channel_.sendNow(rank, Tag::Stop);
        Message message;
        for (int answered = statistics_.silentRank < 0 ? 0 : 1; answered < ranks_ - 1;) {
            if (!channel_.receive(MPI_ANY_SOURCE, message)) {
                if (const int silent = silence_.silentRank(SilenceWatch::Clock::now()); silent >= 0) {
                    if (statistics_.silentRank < 0) noAnswer(silent);
                    break;
                }
                std::this_thread::sleep_for(IdlePause);
                continue;
            }
            silence_.heard(message.source, SilenceWatch::Clock::now());
            if (message.tag == Tag::Done) {
                silence_.finished(message.source);
                ++answered;
            }
            if (message.tag == Tag::Results) statistics_.bytesReceived += message.bytes.size();
        }
    }

  private:
    void noAnswer(int rank) {
        statistics_.silentRank = rank;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(team_.silenceLimit).count();
        exchange_.fail(
            rankFailure(rank, hostOf(team_, rank), "no answer for " + std::to_string(seconds) + " s"));
    }

    int ranks_;
    const RankTeam& team_;
    Channel channel_;
    ResultExchange& exchange_;
    RunStatistics& statistics_;
    SilenceWatch silence_;
};

// Rank 0's own worker and the merge, on threads of their own; a failure to start either fails the run.
void startRankZeroTasks(TaskGroup& tasks, IterationWorker* local, const MergeRun& merge,
                        ResultExchange& exchange, const std::string& host, SimulationOutcome& outcome) {
    if (local) {
        const Status started = tasks.start(
            [&exchange, local, &host] {
                workLocally(*local, exchange, host);
                return Status{};
            },
            [&exchange, &host](const Status& failure) {
                if (!failure) exchange.fail(rankFailure(0, host, failure.message()));
            });
        if (!started) exchange.fail(rankFailure(0, host, started.message()));
    }
    const Status merging = tasks.start(
        [&outcome, &merge, &exchange] {
            outcome = merge(exchange);
            return Status{};
        },
        [&outcome, &exchange](const Status& failure) {
            if (!failure) outcome = {RunResult::Failed, failure.message()};
            exchange.finish();
        });
    if (!merging) {
        outcome = {RunResult::Failed, merging.message()};
        exchange.fail(rankFailure(0, host, merging.message()));
        exchange.finish();
    }
}

}  // namespace

SimulationOutcome coordinateRun(MPI_Comm comm, const RankTeam& team, IterationWorker* local,
                                const std::optional<std::string>& localFailure, const MergeRun& merge,
                                RunStatistics& statistics) {
    int ranks = 1;
    MPI_Comm_size(comm, &ranks);
    ResultExchange exchange(team.threads);
    if (localFailure) exchange.fail(*localFailure);

    // This thread talks to the other ranks; the merge and rank 0's own worker run beside it.
    SimulationOutcome outcome;
    TaskGroup tasks;
    startRankZeroTasks(tasks, local, merge, exchange, hostOf(team, 0), outcome);
    RankTalk talk(comm, ranks, team, exchange, statistics);
    talk.untilFinished();
    talk.stopOtherRanks();
    (void)tasks.wait();
    statistics.jobsOfRankZero = exchange.jobsOfRankZero();
    statistics.jobsOfOtherRanks = exchange.jobsOfOtherRanks();
    return outcome;
}

}  // namespace kivra::mpi
