#include "model/beside_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kivra {
namespace {

TEST(BesideThread, RunsTasksOneAfterAnotherOnOneThreadOfItsOwn) {
    BesideThread beside;
    std::vector<std::thread::id> ids;
    std::vector<int> order;
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(beside.start([&, k] {
            ids.push_back(std::this_thread::get_id());
            order.push_back(k);
            return Status{};
        }));
        EXPECT_TRUE(beside.wait());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const std::thread::id& id : ids) {
        EXPECT_EQ(id, ids[0]);
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(BesideThread, WaitGivesTheFailureOfTheLastTaskOnly) {
    BesideThread beside;
    EXPECT_TRUE(beside.wait());  // nothing started
    (void)beside.start([] { return Status::error("first"); });
    EXPECT_EQ(beside.wait().message(), "first");
    EXPECT_EQ(beside.wait().message(), "first");  // asked again, the same task
    (void)beside.start([]() -> Status { throw std::runtime_error("thrown"); });
    const Status thrown = beside.wait();
    EXPECT_FALSE(thrown);
    EXPECT_NE(thrown.message().find("thrown"), std::string::npos) << thrown.message();
    (void)beside.start([] { return Status{}; });
    EXPECT_TRUE(beside.wait());
}

TEST(BesideThread, StartAndEndWaitForTheTaskUnderWay) {
    std::atomic<int> done{0};
    const auto slow = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done.fetch_add(1);
        return Status{};
    };
    {
        BesideThread beside;
        (void)beside.start(slow);
        (void)beside.start([&] {
            EXPECT_EQ(done.load(), 1);  // the first had ended
            return slow();
        });
    }
    EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace kivra
