// Handing out blocks of jobs to the ranks of a run: in job order, within the open limit and the window
// past the merge, about two jobs per thread, shrinking near the limit.
#include "mpi/job_scheduler.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace kivra::mpi {
namespace {

struct Team {
    const char* name;
    std::vector<int> threads;
    std::vector<std::uint64_t> opens;  // the open limit grows in these steps, each once the merge took all
};

const Team teams[] = {
    {"one_rank_one_thread", {1}, {21}},
    {"four_ranks", {2, 2, 2, 2}, {100}},
    {"uneven_ranks_minimal_sizes", {3, 1, 8}, {3, 6, 6, 36, 37, 200}},
    {"more_threads_than_jobs", {16, 16}, {5}},
};

void PrintTo(const Team& team, std::ostream* os) {
    *os << team.name;
}

class SchedulerRun : public ::testing::TestWithParam<Team> {};

// Ranks work their blocks in turns, the merge takes jobs in order as soon as they are there: every
// opened job goes out exactly once, in order, within the limits.
TEST_P(SchedulerRun, HandsOutEveryOpenedJobOnceWithinTheLimits) {
    const Team& team = GetParam();
    JobScheduler scheduler(team.threads);
    const int ranks = static_cast<int>(team.threads.size());
    for (int r = 0; r < ranks; ++r) scheduler.request(r, 2);
    std::vector<std::deque<JobBlock>> held(ranks);
    std::vector<bool> done;
    std::uint64_t expectedNext = 0, taken = 0;
    int turn = 0;
    for (const std::uint64_t open : team.opens) {
        scheduler.open(open);
        done.resize(open, false);
        while (taken < open) {
            for (const auto& [rank, block] : scheduler.assign()) {
                ASSERT_EQ(block.first, expectedNext) << "blocks leave in job order, without gaps";
                ASSERT_GE(block.count, 1u);
                EXPECT_LE(block.count, 2u * team.threads[rank]);
                EXPECT_LE(block.first + block.count, open) << "nothing at or past the open limit";
                EXPECT_LE(block.first + block.count, taken + scheduler.window()) << "within the window";
                expectedNext += block.count;
                held[rank].push_back(block);
            }
            // One rank finishes its oldest block and asks for another; the merge takes what it can.
            bool worked = false;
            for (int k = 0; k < ranks && !worked; ++k) {
                const int rank = (turn + k) % ranks;
                if (held[rank].empty()) continue;
                const JobBlock b = held[rank].front();
                held[rank].pop_front();
                for (std::uint64_t j = b.first; j < b.first + b.count; ++j) done[j] = true;
                scheduler.request(rank);
                worked = true;
            }
            ++turn;
            while (taken < open && done[taken]) ++taken;
            scheduler.taken(taken);
            ASSERT_TRUE(worked || taken == open) << "the run stalled at job " << taken;
        }
        EXPECT_EQ(scheduler.handedOut(), open);
    }
}

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerRun, ::testing::ValuesIn(teams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, BlocksAreTwoJobsPerThreadAndShrinkToTheRankShareNearTheLimit) {
    JobScheduler scheduler({2, 4});
    scheduler.open(1000);
    scheduler.request(0);
    scheduler.request(1);
    auto blocks = scheduler.assign();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].second.count, 4u);
    EXPECT_EQ(blocks[1].second.count, 8u);

    JobScheduler nearEnd({2, 4});
    nearEnd.open(6);  // 6 jobs left for 6 threads: a third to rank 0, two thirds to rank 1
    nearEnd.request(0);
    nearEnd.request(1);
    blocks = nearEnd.assign();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].second.count, 2u);
    EXPECT_EQ(blocks[1].second.count, 3u);  // its share of the 4 left
}

TEST(Scheduler, NothingGoesOutPastTheWindowUntilTheMergeTakes) {
    JobScheduler scheduler({1});
    scheduler.open(1000000);
    scheduler.request(0, 1000000);
    std::uint64_t out = 0;
    for (const auto& [rank, block] : scheduler.assign()) out += block.count;
    EXPECT_EQ(out, scheduler.window());
    EXPECT_TRUE(scheduler.assign().empty());
    scheduler.taken(3);
    out = 0;
    for (const auto& [rank, block] : scheduler.assign()) out += block.count;
    EXPECT_EQ(out, 3u);
}

TEST(Scheduler, OnlyRanksThatAskedGetBlocksInTurns) {
    JobScheduler scheduler({1, 1, 1});
    scheduler.open(100);
    scheduler.request(2, 2);
    scheduler.request(0);
    std::vector<int> order;
    for (const auto& [rank, block] : scheduler.assign()) order.push_back(rank);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 2}));
}

}  // namespace
}  // namespace kivra::mpi
