// Rank 0's watch of the other ranks: one silent for longer than the limit is named, one that finished
// or keeps sending is not.
#include "mpi/silence_watch.h"

#include <gtest/gtest.h>

namespace kivra::mpi {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(SilenceWatch, NamesTheFirstRankSilentForLongerThanTheLimit) {
    const SilenceWatch::Clock::time_point start{};
    SilenceWatch watch(4, seconds(10), start);
    EXPECT_EQ(watch.silentRank(start + seconds(10)), -1);  // at the limit, not past it
    watch.heard(1, start + seconds(5));
    watch.heard(3, start + seconds(5));
    EXPECT_EQ(watch.silentRank(start + seconds(11)), 2);
    watch.heard(2, start + seconds(11));
    EXPECT_EQ(watch.silentRank(start + seconds(12)), -1);
    EXPECT_EQ(watch.silentRank(start + seconds(16)), 1);
    watch.finished(1);
    watch.finished(3);
    EXPECT_EQ(watch.silentRank(start + seconds(20)), -1);  // rank 2 last heard at 11 s
    EXPECT_EQ(watch.silentRank(start + seconds(22)), 2);
}

TEST(SilenceWatch, RankZeroAndUnknownRanksAreNotWatched) {
    const SilenceWatch::Clock::time_point start{};
    SilenceWatch alone(1, seconds(1), start);
    EXPECT_EQ(alone.silentRank(start + seconds(100)), -1);
    SilenceWatch two(2, seconds(1), start);
    two.heard(7, start + seconds(5));
    two.heard(-1, start + seconds(5));
    two.finished(9);
    EXPECT_EQ(two.silentRank(start + seconds(5)), 1);
}

TEST(SilenceWatch, ARankSendsSeveralSignsOfLifeWithinTheLimit) {
    EXPECT_EQ(heartbeatInterval(seconds(300)), seconds(10));
    EXPECT_EQ(heartbeatInterval(seconds(2)), milliseconds(400));
    EXPECT_EQ(heartbeatInterval(milliseconds(100)), milliseconds(50));
}

}  // namespace
}  // namespace kivra::mpi
