/*
 * Checks how raw allele sizes are put on a ladder of evenly spaced whole numbers. bestUnit picks
 * the spacing from the sizes; binOnLadder takes a spacing, finds the anchor (the remainder shared
 * by all rungs) and gives each size its rung and shift. firstAmbiguousSize reads that result and
 * returns null when every size is close enough to its rung.
 */
#include "import/allele_binning.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

std::vector<RawSizeCount> sizesOf(std::initializer_list<double> sizes) {
    std::vector<RawSizeCount> out;
    for (double s : sizes) out.push_back({s, 1});
    return out;
}

TEST(BestUnit, TheLargestUnitThatExplainsTheSizes) {
    // Smaller units can fit as well: 150, 156, 168 lie 6 and 12 apart, which 2 and 3 also divide,
    // yet 6 must win.
    const struct {
        std::vector<RawSizeCount> sizes;
        int unit;
    } cases[] = {
        {sizesOf({150, 152, 156, 158}), 2},         {sizesOf({150, 153, 159, 162}), 3},
        {sizesOf({150, 154, 162, 166}), 4},         {sizesOf({151.8, 155.9, 160.2, 164.1, 172.3}), 4},
        {sizesOf({100, 105, 115, 120}), 5},         {sizesOf({150, 156, 168}), 6},
        {sizesOf({201.7, 204.2, 205.9, 208.1}), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(bestUnit(c.sizes), c.unit) << c.sizes.front().size;
}

TEST(BinOnLadder, AnchorsSoThatTheFewestSizesMove) {
    // Unit 4: 150, 154, 158 sit on the ladder of anchor 2 (150 mod 4); 157 and 163 move.
    const LocusBinning b = binOnLadder(sizesOf({150, 154, 157, 158, 163}), 4);
    EXPECT_EQ(b.anchor, 2);
    const int binned[] = {150, 154, 158, 158, 162};
    for (std::size_t k = 0; k < b.sizes.size(); ++k) EXPECT_EQ(b.sizes[k].binned, binned[k]) << k;
    // The shift is binned minus raw: 158 - 157 = 1 and 162 - 163 = -1.
    EXPECT_EQ(b.sizes[2].shift(), 1);
    EXPECT_EQ(b.sizes[4].shift(), -1);
    EXPECT_EQ(b.movedSizes(), 2);
    EXPECT_EQ(firstAmbiguousSize(b), nullptr);
}

TEST(BinOnLadder, FractionalSizesMoveToTheNearestRung) {
    const LocusBinning b = binOnLadder(sizesOf({151.8, 155.9, 160.2}), 4);
    EXPECT_EQ(b.anchor, 0);
    EXPECT_EQ(b.sizes[0].binned, 152);
    EXPECT_EQ(b.sizes[1].binned, 156);
    EXPECT_EQ(b.sizes[2].binned, 160);
    EXPECT_NEAR(b.sizes[0].shift(), 0.2, 1e-9);
    // Even a shift of 0.2 counts as a move.
    EXPECT_EQ(b.movedSizes(), 3);
}

TEST(BinOnLadder, HalfAUnitAwayIsAmbiguous) {
    // 157 lies between the rungs 156 and 158 of unit 2.
    const LocusBinning even = binOnLadder(sizesOf({150, 152, 154, 157}), 2);
    ASSERT_NE(firstAmbiguousSize(even), nullptr);
    EXPECT_EQ(firstAmbiguousSize(even)->raw, 157);
    const LocusBinning tetra = binOnLadder(sizesOf({150.5, 154, 158}), 4);
    EXPECT_EQ(firstAmbiguousSize(tetra), nullptr);  // 0.5 of a unit of 4 moves to 150
    // On anchor 0, 158 is 2 away from both 156 and 160, half of the unit 4.
    const LocusBinning wide = binOnLadder(sizesOf({152, 156, 158}), 4);
    ASSERT_NE(firstAmbiguousSize(wide), nullptr);
}

}  // namespace
}  // namespace kivra
