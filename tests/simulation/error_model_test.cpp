#include "simulation/error_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kivra {
namespace {

TEST(ValidateErrorModel, MessagesInOrder) {
    struct Case {
        const char* name;
        double pMinus2, pMinus1, pFocal, pPlus1, pPlus2;
        std::string nonSexed, sexed;  // empty: accepted
    };
    const double nan = std::nan("");
    const std::string focal = FocalAlleleMessage, negative = NegativeProbabilityMessage;
    const std::vector<Case> cases = {
        {"the example line", 0.002, 0.008, 0.980, 0.008, 0.002, "", ""},
        {"no transmission error", 0, 0, 1, 0, 0, "", ""},
        {"focal exactly 0.9", 0.05, 0.0, 0.9, 0.0, 0.05, "", ""},
        // Summed in the stated order these decimal entries give 0.9999999999999999, within 1e-9 of 1.
        {"decimal entries summing to 1", 0.006, 0.02, 0.938, 0.006, 0.03, "", ""},
        {"focal 0.89 before the sum", 0.11, 0, 0.89, 0, 0, focal, focal},
        {"focal above 1", 0, 0, 1.01, 0, 0, focal, focal},
        {"focal not a number", 0, 0, nan, 0, 0, focal, focal},
        {"a negative probability", -0.01, 0.01, 1.0, 0, 0, negative, negative},
        {"sum below 1", 0, 0, 0.95, 0, 0, SumMessageNonSexed, SumMessageSexed},
        {"sum above 1 through another field", 0, 0.2, 0.95, 0, 0, SumMessageNonSexed, SumMessageSexed},
        {"a field not a number", nan, 0, 1.0, 0, 0, SumMessageNonSexed, SumMessageSexed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [mode, expected] :
             {std::pair{SimulationMode::NonSexed, c.nonSexed}, std::pair{SimulationMode::Sexed, c.sexed}}) {
            const Status s = validateErrorModel(c.pMinus2, c.pMinus1, c.pFocal, c.pPlus1, c.pPlus2, mode);
            EXPECT_EQ(s.ok() ? std::string() : s.message(), expected);
        }
    }
}

}  // namespace
}  // namespace kivra
