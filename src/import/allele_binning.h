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
    double shift() const { return binned - raw; }
    bool moved() const;
};

// The sizes of one locus placed on the ladder anchor + k × unit.
struct LocusBinning {
    int unit = 0;
    int anchor = 0;  // 0 .. unit - 1
    std::vector<BinnedSize> sizes;
    int movedSizes() const;
};

inline constexpr int SmallestGuessedUnit = 2;
inline constexpr int LargestGuessedUnit = 6;

// Moves every size to the nearest rung of the ladder of one unit whose anchor moves the fewest
// distinct sizes (then the least in all, then the smallest anchor).
LocusBinning binOnLadder(const std::vector<RawSizeCount>& sizes, int unit);

// The unit of 2 to 6 that best explains the sizes: the smallest sum of squared shifts measured in
// units, the larger unit when two explain them equally (a ladder of 4 holds every ladder of 2).
int bestUnit(const std::vector<RawSizeCount>& sizes);

// The first size that binning would move by half a unit or more (it lies as near another rung, or
// nearer), or nullptr.
const BinnedSize* firstAmbiguousSize(const LocusBinning& binning);

}  // namespace kivra
