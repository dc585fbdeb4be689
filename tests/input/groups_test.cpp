// The groups of a parental file: the records between its separators.
#include "input/groups.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/tokens.h"

namespace kivra {
namespace {

TEST(ScanGroups, BoundariesOfTheGroups) {
    struct Case {
        const char* what;
        const char* text;
        int loci;
        std::vector<int> bounds;
    };
    const Case cases[] = {
        {"empty file", "", 2, {0, 0}},
        {"no separator", "P1 152160 150158 P2 160162 152154", 2, {0, 2}},
        {"separator opens the file", "*g1 P1 152160 150158 *g2 P2 160162 152154", 2, {0, 0, 2, 4}},
        {"separators inside and last", "P1 152160 150158\n*g P2 160162 152154\n*h\n", 2, {0, 1, 3, 4}},
        {"consecutive separators", "*a *b P1 1522", 1, {0, 0, 1, 3}},
        {"no locus", "A B *c D", 0, {0, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scanGroups(splitTokens(c.text), c.loci), c.bounds);
    }
}

}  // namespace
}  // namespace kivra
