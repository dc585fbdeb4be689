#include "import/allele_binning.h"

#include <cmath>

namespace kivra {
namespace {

constexpr double Exact = 1e-9;

struct LadderFit {
    int moved = 0;
    double totalShift = 0;
    double misfit = 0;  // sum of (shift / unit)^2
};

int rungOf(double raw, int unit, int anchor) {
    return anchor + unit * static_cast<int>(std::lround((raw - anchor) / unit));
}

LadderFit fitOf(const std::vector<RawSizeCount>& sizes, int unit, int anchor) {
    LadderFit fit;
    for (const auto& s : sizes) {
        const double shift = rungOf(s.size, unit, anchor) - s.size;
        if (std::fabs(shift) > Exact) ++fit.moved;
        fit.totalShift += std::fabs(shift);
        fit.misfit += (shift / unit) * (shift / unit);
    }
    return fit;
}

int bestAnchor(const std::vector<RawSizeCount>& sizes, int unit, LadderFit& best) {
    int anchor = 0;
    best = fitOf(sizes, unit, 0);
    for (int a = 1; a < unit; ++a) {
        const LadderFit fit = fitOf(sizes, unit, a);
        if (fit.moved < best.moved || (fit.moved == best.moved && fit.totalShift < best.totalShift - Exact)) {
            best = fit;
            anchor = a;
        }
    }
    return anchor;
}

}  // namespace

bool BinnedSize::moved() const {
    return std::fabs(shift()) > Exact;
}

int LocusBinning::movedSizes() const {
    int n = 0;
    for (const auto& s : sizes) n += s.moved();
    return n;
}

LocusBinning binOnLadder(const std::vector<RawSizeCount>& sizes, int unit) {
    LocusBinning binning;
    binning.unit = unit;
    LadderFit fit;
    binning.anchor = bestAnchor(sizes, unit, fit);
    for (const auto& s : sizes)
        binning.sizes.push_back({s.size, rungOf(s.size, unit, binning.anchor), s.count});
    return binning;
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

const BinnedSize* firstAmbiguousSize(const LocusBinning& binning) {
    for (const auto& s : binning.sizes)
        if (2 * std::fabs(s.shift()) >= binning.unit - Exact) return &s;
    return nullptr;
}

}  // namespace kivra
