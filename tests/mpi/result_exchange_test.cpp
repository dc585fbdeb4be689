// Rank 0's exchange between the merge, its own worker and the other ranks: the merge takes every
// result in job order whatever order they arrive in, and a failure ends every take with its message.
#include "mpi/result_exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kivra::mpi {
namespace {

std::string resultOf(std::uint64_t job) {
    return "job " + std::to_string(job);
}

// Plays the other ranks: their blocks are worked out in reverse order of arrival.
void playOtherRanks(ResultExchange& exchange) {
    std::vector<std::pair<int, JobBlock>> held;
    while (!exchange.finished()) {
        for (auto& b : exchange.assignOtherRanks()) held.push_back(b);
        if (held.empty()) {
            exchange.waitForActivity(std::chrono::microseconds(200));
            continue;
        }
        const auto [rank, block] = held.back();
        held.pop_back();
        std::vector<std::string> results;
        for (std::uint64_t j = block.first; j < block.first + block.count; ++j)
            results.push_back(resultOf(j));
        exchange.deliver(rank, block, std::move(results));
    }
}

void workAsRankZero(ResultExchange& exchange) {
    JobBlock block;
    while (exchange.nextLocalBlock(block)) {
        std::vector<std::string> results;
        for (std::uint64_t j = block.first; j < block.first + block.count; ++j)
            results.push_back(resultOf(j));
        exchange.deliver(0, block, std::move(results));
    }
}

TEST(ResultExchange, TheMergeTakesEveryResultInJobOrder) {
    ResultExchange exchange({1, 2, 3});
    std::thread local([&] { workAsRankZero(exchange); });
    std::thread others([&] { playOtherRanks(exchange); });
    std::uint64_t job = 0;
    for (const std::uint64_t open : {7u, 7u, 50u, 300u}) {
        exchange.open(open);
        for (; job < open; ++job) {
            std::string result;
            ASSERT_TRUE(exchange.take(job, result));
            ASSERT_EQ(result, resultOf(job));
        }
    }
    exchange.finish();
    local.join();
    others.join();
    EXPECT_EQ(exchange.jobsOfRankZero() + exchange.jobsOfOtherRanks(), 300u);
    EXPECT_GT(exchange.jobsOfOtherRanks(), 0u);
}

TEST(ResultExchange, AFailureEndsTheTakesWithItsMessage) {
    ResultExchange exchange({1, 1});
    exchange.open(10);
    std::string result;
    EXPECT_FALSE(exchange.take(10, result)) << "a job past the open limit is refused";
    std::thread failing([&] { exchange.fail("Rank 1 on node2: Cannot open file parents.txt"); });
    const Status st = exchange.take(0, result);
    failing.join();
    EXPECT_EQ(st.message(), "Rank 1 on node2: Cannot open file parents.txt");
    JobBlock block;
    EXPECT_FALSE(exchange.nextLocalBlock(block)) << "rank 0's worker stops";
    EXPECT_TRUE(exchange.assignOtherRanks().empty());
}

// Results that wait for the merge hold memory: past the limit no block goes out until the merge took
// enough of them.
TEST(ResultExchange, NoBlockGoesOutWhileTheWaitingResultsHoldTooManyBytes) {
    ResultExchange exchange({1, 1}, 20);
    exchange.open(100);
    const auto first = exchange.assignOtherRanks();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].second.first, 2u) << "rank 0 has jobs 0 and 1";
    exchange.deliver(1, first[0].second, {"twelve bytes", "twelve bytes"});
    JobBlock local;
    ASSERT_TRUE(exchange.nextLocalBlock(local));
    exchange.deliver(0, local, {"twelve bytes", "twelve bytes"});
    EXPECT_TRUE(exchange.assignOtherRanks().empty()) << "48 bytes wait";
    std::string result;
    for (std::uint64_t job = 0; job < 2; ++job) ASSERT_TRUE(exchange.take(job, result));
    EXPECT_TRUE(exchange.assignOtherRanks().empty()) << "24 bytes wait";
    ASSERT_TRUE(exchange.take(2, result));
    EXPECT_EQ(exchange.assignOtherRanks().size(), 1u) << "12 bytes wait: rank 1 gets its next block";
}

// The thread that talks to the other ranks wakes when there are blocks to send them, not at every
// result and take: alone, rank 0 would wake it at every job for nothing.
TEST(ResultExchange, TheTalkingThreadWakesForBlocksToSendOnly) {
    using namespace std::chrono_literals;
    ResultExchange alone({2});
    alone.open(100);
    JobBlock block;
    ASSERT_TRUE(alone.nextLocalBlock(block));
    alone.deliver(0, block, std::vector<std::string>(block.count, "result"));
    std::string result;
    ASSERT_TRUE(alone.take(0, result));
    const auto start = std::chrono::steady_clock::now();
    alone.waitForActivity(50ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms) << "nothing to send: the wait runs out";

    ResultExchange pair({1, 1}, 20);
    pair.open(100);
    const auto out = pair.assignOtherRanks();
    ASSERT_FALSE(out.empty());
    pair.deliver(1, out[0].second, std::vector<std::string>(out[0].second.count, "sixteen bytes..."));
    pair.waitForActivity(0ms);
    ASSERT_TRUE(pair.assignOtherRanks().empty()) << "the waiting results hold too many bytes";
    std::thread merge([&] {
        std::string taken;
        for (std::uint64_t job = 0; job < out[0].second.first + out[0].second.count; ++job)
            ASSERT_TRUE(pair.take(job, taken));
    });
    JobBlock local;
    ASSERT_TRUE(pair.nextLocalBlock(local));
    pair.deliver(0, local, std::vector<std::string>(local.count, "r"));
    merge.join();
    const auto before = std::chrono::steady_clock::now();
    pair.waitForActivity(5s);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s) << "a block for rank 1 wakes the thread";
    EXPECT_FALSE(pair.assignOtherRanks().empty());
}

}  // namespace
}  // namespace kivra::mpi
