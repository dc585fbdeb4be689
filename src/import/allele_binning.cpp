#include "import/allele_binning.h"

#include <cmath>

namespace kivra {
namespace {

constexpr double Exact = 1e-9;

struct LadderFit {
    int moved = 0;  // distinct sizes off the ladder, ambiguous ones included
    double totalShift = 0;
    double misfit = 0;  // sum of (shift / unit)^2
    int ambiguous = 0;
};

int rungOf(double raw, int unit, int anchor) {
    return anchor + unit * static_cast<int>(std::lround((raw - anchor) / unit));
}

bool isAmbiguous(double shift, int unit) {
    return 2 * std::fabs(shift) >= unit - Exact;
}

LadderFit fitOf(const std::vector<RawSizeCount>& sizes, int unit, int anchor) {
    LadderFit fit;
    for (const auto& s : sizes) {
        const double shift = rungOf(s.size, unit, anchor) - s.size;
        if (std::fabs(shift) > Exact) ++fit.moved;
        fit.totalShift += std::fabs(shift);
        fit.misfit += (shift / unit) * (shift / unit);
        fit.ambiguous += isAmbiguous(shift, unit);
    }
    return fit;
}

// Fewer sizes moved, then less shift in all.
bool better(const LadderFit& a, const LadderFit& b) {
    return a.moved < b.moved || (a.moved == b.moved && a.totalShift < b.totalShift - Exact);
}

int bestAnchor(const std::vector<RawSizeCount>& sizes, int unit, LadderFit& best) {
    int anchor = 0;
    best = fitOf(sizes, unit, 0);
    for (int a = 1; a < unit; ++a) {
        const LadderFit fit = fitOf(sizes, unit, a);
        if (better(fit, best)) {
            best = fit;
            anchor = a;
        }
    }
    return anchor;
}

LocusBinning binAt(const std::vector<RawSizeCount>& sizes, int unit, int anchor) {
    LocusBinning binning;
    binning.unit = unit;
    binning.anchor = anchor;
    for (const auto& s : sizes) {
        const int rung = rungOf(s.size, unit, anchor);
        binning.sizes.push_back({s.size, rung, s.count, isAmbiguous(rung - s.size, unit)});
    }
    return binning;
}

}  // namespace

bool BinnedSize::moved() const {
    return std::fabs(shift()) > Exact;
}

int LocusBinning::movedSizes() const {
    int n = 0;
    for (const auto& s : sizes) n += s.moved() && !s.ambiguous;
    return n;
}

int LocusBinning::ambiguousSizes() const {
    int n = 0;
    for (const auto& s : sizes) n += s.ambiguous;
    return n;
}

LocusBinning binOnLadder(const std::vector<RawSizeCount>& sizes, int unit) {
    LadderFit fit;
    const int anchor = bestAnchor(sizes, unit, fit);
    return binAt(sizes, unit, anchor);
}

int bestUnit(const std::vector<RawSizeCount>& sizes) {
    int unit = SmallestGuessedUnit;
    double misfit = 0;
    for (int u = SmallestGuessedUnit; u <= LargestGuessedUnit; ++u) {
        LadderFit fit;
        bestAnchor(sizes, u, fit);
        if (u == SmallestGuessedUnit || fit.misfit <= misfit + Exact) {
            unit = u;
            misfit = fit.misfit;
        }
    }
    return unit;
}

LocusBinning chooseLadder(const std::vector<RawSizeCount>& sizes, int givenUnit) {
    const int first = givenUnit > 0 ? givenUnit : bestUnit(sizes);
    LadderFit best;
    int bestAnchorOf = bestAnchor(sizes, first, best);
    // A given unit keeps its best anchor, which already moves the fewest sizes the least.
    if (best.ambiguous == 0 || givenUnit > 0) return binAt(sizes, first, bestAnchorOf);
    const int firstAmbiguous = best.ambiguous;
    int bestUnitOf = first;
    for (int u = SmallestGuessedUnit; u <= LargestGuessedUnit; ++u)
        for (int a = 0; a < u; ++a) {
            // A ladder that loses more sizes than the first is no way out (a unit of 2 would make
            // every size one base pair off ambiguous).
            const LadderFit fit = fitOf(sizes, u, a);
            if (fit.ambiguous < firstAmbiguous && better(fit, best)) {
                best = fit;
                bestUnitOf = u;
                bestAnchorOf = a;
            }
        }
    LocusBinning binning = binAt(sizes, bestUnitOf, bestAnchorOf);
    if (bestUnitOf != first) binning.triedUnit = first;
    return binning;
}

}  // namespace kivra
