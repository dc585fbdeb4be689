#pragma once

#include <vector>

namespace kivra {

// Average non-exclusion probabilities of one locus from its allele frequencies p, as defined by
// Jamieson & Taylor (1997) and used by Marshall et al. (1998): the probability that a locus does NOT
// exclude an unrelated candidate (or pair, or individual). With a_n = sum p^n:
struct NonExclusion {
    // First parent, neither parent known: 1 - (1 - 4a2 + 2a2^2 + 4a3 - 3a4).
    double firstParent = 1.0;
    // Second parent, the other parent known: 1 - (1 - 2a2 + a3 + 2a4 - 3a5 - 2a2^2 + 3a2a3).
    double secondParent = 1.0;
    // Parent pair: 1 - (1 + 4a4 - 4a5 - 3a6 - 8a2^2 + 8a2a3 + 2a3^2).
    double parentPair = 1.0;
    // Identity of two unrelated individuals: 2a2^2 - a4.
    double identity = 1.0;
    // Identity of two full sibs (Waits et al. 2001): 1/4 + a2/2 + a2^2/2 - a4/4.
    double sibIdentity = 1.0;
};

NonExclusion nonExclusion(const std::vector<double>& p);

}  // namespace kivra
