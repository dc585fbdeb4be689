#include "locus_statistics/exclusion.h"

#include "locus_statistics/diversity.h"

namespace kivra {

NonExclusion nonExclusion(const std::vector<double>& p) {
    const double a2 = powerSum(p, 2), a3 = powerSum(p, 3), a4 = powerSum(p, 4), a5 = powerSum(p, 5),
                 a6 = powerSum(p, 6);
    NonExclusion ne;
    ne.firstParent = 4 * a2 - 2 * a2 * a2 - 4 * a3 + 3 * a4;
    ne.secondParent = 2 * a2 - a3 - 2 * a4 + 3 * a5 + 2 * a2 * a2 - 3 * a2 * a3;
    ne.parentPair = -4 * a4 + 4 * a5 + 3 * a6 + 8 * a2 * a2 - 8 * a2 * a3 - 2 * a3 * a3;
    ne.identity = 2 * a2 * a2 - a4;
    ne.sibIdentity = 0.25 + 0.5 * a2 + 0.5 * a2 * a2 - 0.25 * a4;
    return ne;
}

}  // namespace kivra
