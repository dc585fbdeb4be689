#include "simulation/nonsexed/nonsexed_scoring.h"

namespace kivra {
namespace {

bool inPair(int parent, const ScoredAllocation& a) {
    return parent == a.allocated1 || parent == a.allocated2;
}

// The parent of the pair that stands when exactly one is rejected.
int keptParent(const ScoredAllocation& a) {
    return a.exceeded1 == 0 ? a.allocated1 : a.allocated2;
}

}  // namespace

void scoreDecision(DecisionCounters& c, OriginClass originClass, const ScoredAllocation& allocation) {
    using namespace decision;
    ScoredAllocation a = allocation;
    if (a.candidateCount == 0) a.exceeded1 = a.exceeded2 = 1;
    const int rejected = a.exceeded1 + a.exceeded2;
    switch (originClass) {
        case OriginClass::CxC: {
            const int found = (inPair(a.true1, a) ? 1 : 0) + (inPair(a.true2, a) ? 1 : 0);
            if (rejected == 0) {
                c[C0 + (found == 2 ? 0 : found == 1 ? 1 : 2)] += 1;
            } else if (rejected == 1) {
                const int kept = keptParent(a);
                c[C0 + (kept == a.true1 || kept == a.true2 ? 3 : 4)] += 1;
            } else {
                c[C0 + 5] += 1;
            }
            c[C6] = (2 * c[C0] + c[C0 + 3] + c[C0 + 1]) * 0.5;
            break;
        }
        case OriginClass::CxU: {
            if (rejected == 0) {
                c[D0 + (inPair(a.true1, a) ? 0 : 1)] += 1;
            } else if (rejected == 1) {
                c[D0 + (keptParent(a) == a.true1 ? 2 : 3)] += 1;
            } else {
                c[D0 + 4] += 1;
            }
            c[D5] = (2 * c[D0 + 2] + c[D0 + 4] + c[D0 + 3] + c[D0]) * 0.5;
            break;
        }
        case OriginClass::UxU:
            c[E0 + rejected] += 1;
            c[E3] = (2 * c[E0 + 2] + c[E0 + 1]) * 0.5;
            break;
    }
}

void countPairOutcome(PairOutcomes& counts, OriginClass originClass, const ScoredAllocation& a) {
    if (a.candidateCount == 0) {
        counts.nulls += 1;
        return;
    }
    if (a.candidateCount > 2) {
        counts.ambiguous += 1;
        return;
    }
    switch (originClass) {
        case OriginClass::CxC: {
            const int found = (inPair(a.true1, a) ? 1 : 0) + (inPair(a.true2, a) ? 1 : 0);
            (found == 2 ? counts.corr2 : found == 1 ? counts.corr1 : counts.corr0) += 1;
            break;
        }
        case OriginClass::CxU:
            (inPair(a.true1, a) ? counts.corr1 : counts.corr0) += 1;
            break;
        case OriginClass::UxU:
            counts.corr0 += 1;
            break;
    }
}

PairOutcomes pairOutcomeFrequencies(const PairOutcomes& counts, int classSize) {
    if (classSize == 0) return {};
    const double n = classSize;
    return {counts.corr2 / n, counts.corr1 / n, counts.corr0 / n, counts.ambiguous / n, counts.nulls / n};
}

GlobalPairOutcomes globalPairOutcomes(const std::array<PairOutcomes, OriginClassCount>& f, double p) {
    const double q = 1 - p;
    const double wCC = p * p, wCU = 2 * p * q, wUU = q * q;
    const PairOutcomes& cc = f[0];
    const PairOutcomes& cu = f[1];
    const PairOutcomes& uu = f[2];
    GlobalPairOutcomes g;
    g.corr2 = wCC * cc.corr2;
    g.corr1 = wCC * cc.corr1 + wCU * cu.corr1;
    g.corr0 = wCC * cc.corr0 + wCU * cu.corr0 + wUU * uu.corr0;
    g.ambiguous = wCC * cc.ambiguous + wCU * cu.ambiguous + wUU * uu.ambiguous;
    g.nulls = wCC * cc.nulls + wCU * cu.nulls + wUU * uu.nulls;
    const double allAssigned = g.corr0 + g.corr2 + g.corr1;
    if (allAssigned != 0) {
        g.corr2Ratio = g.corr2 / allAssigned;
        g.corr1Ratio = g.corr1 / allAssigned;
        g.corr0Ratio = g.corr0 / allAssigned;
    }
    return g;
}

}  // namespace kivra
