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

}  // namespace

SimulationOutcome coordinateRun(MPI_Comm comm, const RankTeam& team, IterationWorker* local,
                                const std::optional<std::string>& localFailure, const MergeRun& merge,
                                RunStatistics& statistics) {
    int ranks = 1;
    MPI_Comm_size(comm, &ranks);
    Channel channel(comm);
    ResultExchange exchange(team.threads);
    if (localFailure) exchange.fail(*localFailure);

    // This thread talks to the other ranks; the merge and rank 0's own worker run beside it.
    SimulationOutcome outcome;
    TaskGroup tasks;
    const std::string& host = hostOf(team, 0);
    if (local) {
        const Status started = tasks.start(
            [&] {
                workLocally(*local, exchange, host);
                return Status{};
            },
            [&](const Status& failure) {
                if (!failure) exchange.fail(rankFailure(0, host, failure.message()));
            });
        if (!started) exchange.fail(rankFailure(0, host, started.message()));
    }
    const Status merging = tasks.start(
        [&] {
            outcome = merge(exchange);
            return Status{};
        },
        [&](const Status& failure) {
            if (!failure) outcome = {RunResult::Failed, failure.message()};
            exchange.finish();
        });
    if (!merging) {
        outcome = {RunResult::Failed, merging.message()};
        exchange.fail(rankFailure(0, host, merging.message()));
        exchange.finish();
    }

    SilenceWatch silence(ranks, team.silenceLimit, SilenceWatch::Clock::now());
    const auto noAnswer = [&](int rank) {
        statistics.silentRank = rank;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(team.silenceLimit).count();
        exchange.fail(
            rankFailure(rank, hostOf(team, rank), "no answer for " + std::to_string(seconds) + " s"));
    };
    const auto heartbeat = heartbeatInterval(team.silenceLimit);
    auto lastSign = SilenceWatch::Clock::now();
    Message message;
    while (!exchange.finished()) {
        if (const auto now = SilenceWatch::Clock::now(); now - lastSign >= heartbeat) {
            for (int rank = 1; rank < ranks; ++rank)
                if (rank != statistics.silentRank) channel.sendNow(rank, Tag::Alive);
            lastSign = now;
        }
        // At most one message per rank before the answers go out, so that busy ranks do not hold up
        // the blocks of the others.
        bool busy = false;
        for (int k = 0; k < ranks && channel.receive(MPI_ANY_SOURCE, message); ++k) {
            busy = true;
            silence.heard(message.source, SilenceWatch::Clock::now());
            handle(message, team, exchange, statistics);
        }
        if (statistics.silentRank < 0)
            if (const int silent = silence.silentRank(SilenceWatch::Clock::now()); silent >= 0)
                noAnswer(silent);
        for (const auto& [rank, block] : exchange.assignOtherRanks())
            channel.sendNow(rank, Tag::Block, encodeBlock(block));
        if (!busy) exchange.waitForActivity(IdlePause);
    }

    // Every other rank is stopped; what it sent meanwhile is read and dropped, up to its answer. A rank
    // that stopped answering is not waited for: the job is then aborted.
    if (statistics.silentRank >= 0) silence.finished(statistics.silentRank);
    for (int rank = 1; rank < ranks; ++rank)
        if (rank != statistics.silentRank) channel.sendNow(rank, Tag::Stop);
    for (int answered = statistics.silentRank < 0 ? 0 : 1; answered < ranks - 1;) {
        if (!channel.receive(MPI_ANY_SOURCE, message)) {
            if (const int silent = silence.silentRank(SilenceWatch::Clock::now()); silent >= 0) {
                if (statistics.silentRank < 0) noAnswer(silent);
                break;
            }
            std::this_thread::sleep_for(IdlePause);
            continue;
        }
        silence.heard(message.source, SilenceWatch::Clock::now());
        if (message.tag == Tag::Done) {
            silence.finished(message.source);
            ++answered;
        }
        if (message.tag == Tag::Results) statistics.bytesReceived += message.bytes.size();
    }
    (void)tasks.wait();
    statistics.jobsOfRankZero = exchange.jobsOfRankZero();
    statistics.jobsOfOtherRanks = exchange.jobsOfOtherRanks();
    return outcome;
}

}  // namespace kivra::mpi
