#include "simulation/observed_allele.h"

namespace kivra {

int drawObservedAllele(const LocusModel& model, int trueIndex, RandomSource& random) {
    const double u = random.randomFraction();
    const int n = model.alleleCount;
    // The running total stays 0 over the row's leading zeros: the walk starts at its first non-zero
    // entry (found when the matrix was built), whose total is that entry.
    int k = model.walkStart[trueIndex];
    while (k + 1 < n && model.at(trueIndex, k) == 0) ++k;
    double c = model.at(trueIndex, k);
    while ((u > c || c == 0) && k + 1 < n) {
        ++k;
        c = c + model.at(trueIndex, k);
    }
    if (u <= c && c != 0) return k;
    for (int last = n - 1; last > 0; --last)
        if (model.at(trueIndex, last) != 0) return last;
    return 0;
}

}  // namespace kivra
