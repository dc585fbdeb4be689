#include "simulation/loci_subsets.h"

#include <numeric>

namespace kivra {

std::uint64_t subsetCount(int n, int k) {
    if (k < 0 || k > n) return 0;
    if (k > n - k) k = n - k;
    // r = C(n - k + i, i) after step i; dividing by the common factor first keeps every step exact.
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i) {
        const std::uint64_t factor = static_cast<std::uint64_t>(n - k + i);
        const std::uint64_t g = std::gcd(r, static_cast<std::uint64_t>(i));
        r = (r / g) * (factor / (static_cast<std::uint64_t>(i) / g));
    }
    return r;
}

void firstSubset(LocusMask& mask, int k, int n) {
    mask.fill(-1);
    for (int l = 0; l < n && l < MaxLoci; ++l) mask[l] = l < k ? 1 : 0;
}

bool nextSubset(LocusMask& mask) {
    int n = 0;
    while (n < MaxLoci && mask[n] != -1) ++n;
    int i = n - 1;
    while (i > 0 && !(mask[i] == 0 && mask[i - 1] == 1)) --i;
    if (i <= 0) return false;
    mask[i - 1] = 0;
    mask[i] = 1;
    int ones = 0;
    for (int l = i + 1; l < n; ++l) ones += mask[l];
    for (int l = i + 1; l < n; ++l) mask[l] = l <= i + ones ? 1 : 0;
    return true;
}

Status checkStrategyForm(bool strategyChosen, double criterion, int startSize) {
    if (!strategyChosen) return Status::error(NoProcedureMessage);
    if (!(criterion >= 0.0 && criterion <= 1.0)) return Status::error(CriterionRangeMessage);
    if (startSize < 1) return Status::error(StartSizeMessage);
    return {};
}

}  // namespace kivra
