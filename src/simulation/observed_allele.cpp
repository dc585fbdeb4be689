#include "simulation/observed_allele.h"

namespace kivra {

int drawObservedAllele(const LocusModel& model, int trueIndex, RandomSource& random) {
    const double u = random.randomFraction();
    const int n = model.alleleCount;
    int k = 0;
    double c = model.at(trueIndex, 0);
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
