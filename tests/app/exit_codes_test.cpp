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
                                                 {FailureKind::Interrupted, 1}, {FailureKind::Stepping, 3},
                                                 {FailureKind::Field, 1}};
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

TEST(ExitCodes, TheEndOfACommandIsReportedInOnePlace) {
    struct Case {
        Status end;
        int code;
        std::string out, err;
    };
    const Case cases[] = {
        {Status(), 0, "", ""},
        {Status::error("Cannot write file: x (No space left on device)", FailureKind::Write), 1, "",
         "Cannot write file: x (No space left on device)\n"},
        {Status::error("Unknown subcommand 'x'", FailureKind::Usage), 2, "", "Unknown subcommand 'x'\n"},
        // A stepping failure's message is the run's final message: it goes where the final message goes.
        {Status::error("Allele sizes not in step", FailureKind::Stepping), 3, "Allele sizes not in step\n",
         ""},
        {Status::error("", FailureKind::Input), 1, "", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(reportEnd(c.end, out, err), c.code) << c.end.message();
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_EQ(exitCodeOf(c.end), c.code);
    }
}

TEST(ExitCodes, TheEndOfARunAsAResult) {
    EXPECT_TRUE(runEnd(RunResult::Completed, "Calculations completed!").ok());
    const std::pair<RunResult, FailureKind> ends[] = {{RunResult::SteppingError, FailureKind::Stepping},
                                                      {RunResult::InputError, FailureKind::Input},
                                                      {RunResult::Failed, FailureKind::Write},
                                                      {RunResult::Cancelled, FailureKind::Interrupted}};
    for (const auto& [end, kind] : ends) {
        const Status failure = runEnd(end, "why");
        ASSERT_FALSE(failure.ok());
        EXPECT_EQ(failure.kind(), kind);
        EXPECT_EQ(failure.message(), "why");
        EXPECT_EQ(exitCodeOf(failure), exitCodeOf(end)) << "a run's end and its result give one exit code";
    }
}

}  // namespace
}  // namespace kivra
