#include "model/parallel_tasks.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kivra {
namespace {

TEST(ParallelLoop, EveryIndexOnceWhateverTheThreadsAndChunks) {
    struct Case {
        int threads, count, chunk;
    };
    const Case cases[] = {{1, 10, 1}, {4, 1000, 4}, {15, 7, 16}, {8, 100, 1},
                          {3, 0, 2},  {0, 5, 1},    {4, 9, 0}};
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {  // the same workers serve the loops that follow
            std::vector<std::atomic<int>> seen(c.count);
            std::atomic<int> outOfRange{0};
            const Status st = parallelLoop<int>(c.threads, c.count, c.chunk, [&](int&, int k, int thread) {
                if (thread < 0 || thread >= (c.threads < 1 ? 1 : c.threads)) ++outOfRange;
                ++seen[k];
            });
            EXPECT_TRUE(st.ok());
            EXPECT_EQ(outOfRange, 0) << c.threads;
            for (int k = 0; k < c.count; ++k)
                EXPECT_EQ(seen[k], 1) << c.threads << " " << c.count << " k=" << k;
        }
    }
}

TEST(ParallelLoop, ThreadZeroIsTheCallerAndEachThreadHasItsOwnLocal) {
    const std::thread::id caller = std::this_thread::get_id();
    struct Local {
        std::thread::id owner = std::this_thread::get_id();
    };
    std::atomic<int> foreign{0}, callerAsOther{0};
    std::atomic<int> zeroElsewhere{0};
    const Status st = parallelLoop<Local>(6, 600, 1, [&](Local& local, int, int thread) {
        if (local.owner != std::this_thread::get_id()) ++foreign;
        const bool onCaller = std::this_thread::get_id() == caller;
        if (thread == 0 && !onCaller) ++zeroElsewhere;
        if (thread != 0 && onCaller) ++callerAsOther;
    });
    EXPECT_TRUE(st.ok());
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(zeroElsewhere, 0);
    EXPECT_EQ(callerAsOther, 0);
}

TEST(ParallelLoop, ALoopInsideALoopRunsOnItsThread) {
    std::vector<std::atomic<int>> seen(8 * 50);
    std::atomic<int> moved{0};
    const Status st = parallelLoop(4, 8, 1, [&](int outer) {
        const std::thread::id self = std::this_thread::get_id();
        return parallelLoop(4, 50, 1, [&](int inner) {
            if (std::this_thread::get_id() != self) ++moved;
            ++seen[outer * 50 + inner];
        });
    });
    EXPECT_TRUE(st.ok());
    EXPECT_EQ(moved, 0);
    for (const auto& s : seen) EXPECT_EQ(s, 1);
}

TEST(ParallelLoop, AFailureStopsTheLoopAndIsReturned) {
    std::atomic<int> ran{0};
    const Status st = parallelLoop(4, 100000, 1, [&](int k) -> Status {
        ++ran;
        if (k == 10) return Status::error("index 10 failed");
        return {};
    });
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.message(), "index 10 failed");
    EXPECT_LT(ran, 100000);

    const Status thrown = parallelLoop(3, 50, 1, [&](int k) {
        if (k == 7) throw std::runtime_error("seven");
    });
    ASSERT_FALSE(thrown.ok());
    EXPECT_NE(thrown.message().find("seven"), std::string::npos) << thrown.message();

    // The workers serve the next loop as well.
    std::atomic<int> after{0};
    EXPECT_TRUE(parallelLoop(4, 40, 1, [&](int) { ++after; }).ok());
    EXPECT_EQ(after, 40);
}

TEST(ParallelLoop, LoopsOfTwoThreadsAtOnceEachHaveTheirWorkers) {
    std::atomic<long> sumA{0}, sumB{0};
    std::thread other([&] {
        for (int r = 0; r < 20; ++r) (void)parallelLoop(4, 100, 1, [&](int k) { sumB += k; });
    });
    for (int r = 0; r < 20; ++r) (void)parallelLoop(4, 100, 1, [&](int k) { sumA += k; });
    other.join();
    EXPECT_EQ(sumA, 20L * 4950);
    EXPECT_EQ(sumB, 20L * 4950);
}

}  // namespace
}  // namespace kivra
