#include "model/text_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kivra {
namespace {

std::string printfG(double value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string written(double value) {
    std::string text;
    TextWriter(text).num(value);
    return text;
}

// Doubles are written as C's "%g" writes them: rounding at six digits, the switch to exponents, the
// trailing zeros dropped, the sign of zero, the values at the ends of the range.
TEST(TextWriter, DoublesAsPrintfWritesThem) {
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -2.5,
                            0.1,
                            1e-4,
                            1e-5,
                            0.00012345649,
                            123456.0,
                            123456.5,
                            999999.5,
                            1234567.0,
                            1e15,
                            0.98,
                            0.008,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases) {
        EXPECT_EQ(written(v), printfG(v)) << printfG(v);
        EXPECT_EQ(formatDouble(v), printfG(v)) << printfG(v);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        for (double v : {any, unit(random), unit(random) * 1e-6, std::round(unit(random) * 1e7) / 1e7})
            ASSERT_EQ(written(v), printfG(v)) << printfG(v);
    }
}

TEST(TextWriter, IntegersInDecimal) {
    for (int v : {0, 7, -7, 1000000, INT_MAX, INT_MIN}) {
        std::string text;
        TextWriter(text).num(v);
        EXPECT_EQ(text, std::to_string(v));
    }
    TextWriter discard;
    discard.num(3).num(0.5);
    EXPECT_TRUE(discard.discards());
}

}  // namespace
}  // namespace kivra
