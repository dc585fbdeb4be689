#pragma once

#include <vector>

namespace kivra {

// A distinct raw size of a locus and the number of allele copies that carry it.
struct RawSizeCount {
    double size = 0;
    int count = 0;
};

struct BinnedSize {
    double raw = 0;
    int binned = 0;
    int count = 0;
    bool ambiguous = false;  // half a unit from two rungs: no rung is nearer
    double shift() const { return binned - raw; }
    bool moved() const;
};

// The sizes of one locus placed on the ladder anchor + k × unit.
struct LocusBinning {
    int unit = 0;
    int anchor = 0;  // 0 .. unit - 1
    std::vector<BinnedSize> sizes;
    int triedUnit = 0;  // the unit guessed or given first, when it left sizes ambiguous and another is taken
    int movedSizes() const;      // moved to a rung, the ambiguous ones not counted
    int ambiguousSizes() const;  // set missing: they lie as near one rung as another
};

inline constexpr int SmallestGuessedUnit = 2;
inline constexpr int LargestGuessedUnit = 6;

// Moves every size to the nearest rung of the ladder of one unit whose anchor moves the fewest
// distinct sizes (then the least in all, then the smallest anchor). A size half a unit or more from
// the nearest rung is marked ambiguous.
LocusBinning binOnLadder(const std::vector<RawSizeCount>& sizes, int unit);

// The unit of 2 to 6 that best explains the sizes: the smallest sum of squared shifts measured in
// units, the larger unit when two explain them equally (a ladder of 4 holds every ladder of 2).
int bestUnit(const std::vector<RawSizeCount>& sizes);

// The ladder of a locus: on the given unit, or else on the best unit when it leaves no size
// ambiguous. Otherwise every anchor of every unit of 2 to 6 that leaves fewer sizes ambiguous is
// tried, and the one that moves fewer sizes (the ambiguous ones counted), or as many by less in all,
// is taken; none: the best unit stays, and its ambiguous sizes are marked.
LocusBinning chooseLadder(const std::vector<RawSizeCount>& sizes, int givenUnit);

}  // namespace kivra
