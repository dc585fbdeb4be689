// The one result type of work that can fail and the one place its failures become exit codes.
#include "app/exit_codes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/status.h"

namespace kivra {
namespace {

Result<int> half(int n) {
    if (n % 2 != 0) return Result<int>::error(std::to_string(n) + " is odd", FailureKind::Usage);
    return n / 2;
}

TEST(Result, HoldsTheValueOrTheFailureWithItsKind) {
    const Result<int> four = half(8);
    ASSERT_TRUE(four.ok());
    EXPECT_EQ(four.value(), 4);
    const Result<int> odd = half(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.kind(), FailureKind::Usage);
    EXPECT_EQ(odd.message(), "7 is odd");

    const Status fine;
    EXPECT_TRUE(fine.ok());
    EXPECT_EQ(fine.message(), "");
    const Status refused = Status::error("parents.txt: record 3");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.kind(), FailureKind::Input) << "a failure without a kind is one of the input";
    const Result<int> passedOn = refused.failure();
    EXPECT_EQ(passedOn.message(), "parents.txt: record 3");
}

TEST(ExitCodes, OfEveryFailureAndEveryEndOfARun) {
    const std::pair<FailureKind, int> kinds[] = {{FailureKind::Input, 1},       {FailureKind::Usage, 2},
                                                 {FailureKind::Write, 1},       {FailureKind::Memory, 1},
                                                 {FailureKind::Interrupted, 1}, {FailureKind::Stepping, 3}};
    for (const auto& [kind, code] : kinds) EXPECT_EQ(exitCodeOf(kind), code);
    const std::pair<RunResult, int> ends[] = {{RunResult::Completed, 0},
                                              {RunResult::SteppingError, 3},
                                              {RunResult::InputError, 1},
                                              {RunResult::Failed, 1},
                                              {RunResult::Cancelled, 1}};
    for (const auto& [end, code] : ends) EXPECT_EQ(exitCodeOf(end), code);

    std::ostringstream err;
    EXPECT_EQ(reportFailure({FailureKind::Usage, "--seed: 'x' is not a whole number"}, err), 2);
    EXPECT_EQ(reportFailure({FailureKind::Input, ""}, err), 1);
    EXPECT_EQ(err.str(), "--seed: 'x' is not a whole number\n") << "an empty message prints nothing";
}

}  // namespace
}  // namespace kivra
