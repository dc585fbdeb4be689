#include "simulation/nonsexed/nonsexed_statistics.h"

#include <cstddef>

#include "simulation/series_statistics.h"

namespace kivra {
namespace {

template <typename Get>
std::vector<double> series(const std::vector<IterationValues>& iterations, Get get) {
    std::vector<double> x;
    x.reserve(iterations.size());
    for (const IterationValues& v : iterations) x.push_back(get(v));
    return x;
}

int classOfCounter(int k) {
    return k < decision::D0 ? 0 : k < decision::E0 ? 1 : 2;
}

void setOutcome(PairOutcomes& o, int k, double value) {
    double* v[5] = {&o.corr2, &o.corr1, &o.corr0, &o.ambiguous, &o.nulls};
    *v[k] = value;
}

double outcomeAt(const PairOutcomes& o, int k) {
    const double v[5] = {o.corr2, o.corr1, o.corr0, o.ambiguous, o.nulls};
    return v[k];
}

double globalAt(const GlobalPairOutcomes& g, int k) {
    const double v[8] = {g.corr2, g.corr1,      g.corr0,      g.ambiguous,
                         g.nulls, g.corr2Ratio, g.corr1Ratio, g.corr0Ratio};
    return v[k];
}

void setGlobal(GlobalPairOutcomes& g, int k, double value) {
    double* v[8] = {&g.corr2, &g.corr1,      &g.corr0,      &g.ambiguous,
                    &g.nulls, &g.corr2Ratio, &g.corr1Ratio, &g.corr0Ratio};
    *v[k] = value;
}

}  // namespace

ClassCounts pseudoOffspringClassCounts(int offspringCount, double collected, double uncollected,
                                       double total) {
    ClassCounts counts;
    if (total <= 0) return counts;
    const double n = offspringCount;
    const double a = collected / total;
    const double u = uncollected / total;
    counts.cc = static_cast<int>(n * a * a);
    counts.cu = static_cast<int>((a * u) * n * 2);
    counts.uu = static_cast<int>(n * u * u);
    return counts;
}

ClassCounts adjustedClassCounts(const ClassCounts& counts, int offspringCount) {
    ClassCounts adjusted = counts;
    const int shortfall = offspringCount - counts.total();
    if (counts.cc >= counts.cu && counts.cc >= counts.uu)
        adjusted.cc += shortfall;
    else if (counts.cu >= counts.uu)
        adjusted.cu += shortfall;
    else
        adjusted.uu += shortfall;
    return adjusted;
}

IterationValues iterationValues(const DecisionCounters& c,
                                const std::array<PairOutcomes, OriginClassCount>& pairCounts,
                                const ClassCounts& counts, double p) {
    using namespace decision;
    IterationValues v;
    v.counters = c;
    const double nCC = counts.cc, nCU = counts.cu, nUU = counts.uu;
    if (counts.cc != 0) v.correctness[0] = c[C6] / nCC;
    if (counts.cu != 0) v.correctness[1] = c[D5] / nCU;
    if (counts.uu != 0) v.correctness[2] = c[E3] / nUU;
    const int total = counts.total();
    if (total != 0) {
        const double n = total;
        const double c0 = c[C0], c1 = c[C0 + 1], c2 = c[C0 + 2], c3 = c[C0 + 3], c4 = c[C0 + 4],
                     c5 = c[C0 + 5];
        const double d0 = c[D0], d1 = c[D0 + 1], d2 = c[D0 + 2], d3 = c[D0 + 3], d4 = c[D0 + 4];
        const double e0 = c[E0], e1 = c[E0 + 1], e2 = c[E0 + 2];
        v.table[table::A2C2] = c0 / n;
        v.table[table::A2C1] = (d0 + c1) / n;
        v.table[table::A2C0] = (e0 + d1 + c2) / n;
        v.table[table::A1C2] = d2 / n;
        v.table[table::A1C1] = (e1 + d3 + c3) / n;
        v.table[table::A1C0] = c4 / n;
        v.table[table::A0C2] = e2 / n;
        v.table[table::A0C1] = d4 / n;
        v.table[table::A0C0] = c5 / n;
        v.table[table::Global] = (c[E3] + c[D5] + c[C6]) / n;
        v.recomputedGlobal = (nCC * v.correctness[0] + nUU * v.correctness[2] + nCU * v.correctness[1]) / n;
    }
    for (int k = 0; k < OriginClassCount; ++k)
        v.pairs[k] = pairOutcomeFrequencies(pairCounts[k], counts.of(static_cast<OriginClass>(k)));
    v.globalPairs = globalPairOutcomes(v.pairs, p);
    return v;
}

DecisionSummary summarizeDecisions(const std::vector<IterationValues>& iterations,
                                   const ClassCounts& counts) {
    DecisionSummary s;
    if (iterations.empty()) return s;
    const int classSize[OriginClassCount] = {counts.cc, counts.cu, counts.uu};
    for (int k = 0; k < decision::Count; ++k) {
        const int size = classSize[classOfCounter(k)];
        const auto x = series(iterations, [&](const IterationValues& v) {
            return size != 0 ? v.counters[k] / static_cast<double>(size) : v.counters[k];
        });
        s.counterMean[k] = seriesMean(x);
        s.counterSd[k] = populationSdTwoPass(x);
    }
    for (int k = 0; k < table::Count; ++k) {
        const auto x = series(iterations, [&](const IterationValues& v) { return v.table[k]; });
        s.tableMean[k] = seriesMean(x);
        s.tableSd[k] = populationSdOnePass(x);
    }
    for (int k = 0; k < 4; ++k) {
        const auto x = series(iterations, [&](const IterationValues& v) {
            return k < 3 ? v.correctness[k] : v.recomputedGlobal;
        });
        s.correctnessMean[k] = seriesMean(x);
        s.correctnessSd[k] = populationSdOnePass(x);
    }
    s.anyCorrect = s.correctnessMean[3];

    using namespace decision;
    const auto& m = s.counterMean;
    const double c0 = m[C0], c1 = m[C0 + 1], c2 = m[C0 + 2], c3 = m[C0 + 3], c4 = m[C0 + 4], c5 = m[C0 + 5];
    const double d0 = m[D0], d1 = m[D0 + 1], d2 = m[D0 + 2], d3 = m[D0 + 3], d4 = m[D0 + 4];
    const double e0 = m[E0], e1 = m[E0 + 1], e2 = m[E0 + 2];
    const double nCC = counts.cc, nCU = counts.cu, nUU = counts.uu;
    const double x1 = (2 * c0 + c3 + c1) * nCC + (d2 + d0) * nCU;
    const double x2 =
        (2 * (c0 + c1 + c2) + c3 + c4) * nCC + (2 * (d0 + d1) + d2 + d3) * nCU + (2 * e0 + e1) * nUU;
    const double x3 = (d2 + d3 + d4) * nCU + (2 * e2 + e1) * nUU;
    const double x4 = (2 * c5 + c4 + c3) * nCC + (2 * d4 + d2 + d3) * nCU + (2 * e2 + e1) * nUU;
    if (x2 != 0) s.collectedCorrect = x1 / x2;
    if (x4 != 0) s.uncollectedCorrect = x3 / x4;

    const auto& t = s.tableMean;
    s.pairAllocations = t[table::A2C2] + t[table::A2C1] + t[table::A2C0];
    s.oneCollected = t[table::A1C2] + t[table::A1C1] + t[table::A1C0];
    s.noneCollected = t[table::A0C2] + t[table::A0C1] + t[table::A0C0];
    s.collectedProportion = (2 * s.pairAllocations + s.oneCollected) * 0.5;
    return s;
}

PairSummary summarizePairOutcomes(const std::vector<IterationValues>& iterations) {
    PairSummary s;
    if (iterations.empty()) return s;
    for (int c = 0; c < OriginClassCount; ++c) {
        for (int k = 0; k < 5; ++k) {
            const auto x =
                series(iterations, [&](const IterationValues& v) { return outcomeAt(v.pairs[c], k); });
            setOutcome(s.classMean[c], k, seriesMean(x));
            setOutcome(s.classSd[c], k, sampleSd(x));
        }
    }
    for (int k = 0; k < 8; ++k) {
        const auto x =
            series(iterations, [&](const IterationValues& v) { return globalAt(v.globalPairs, k); });
        setGlobal(s.globalMean, k, seriesMean(x));
        setGlobal(s.globalSd, k, sampleSd(x));
    }
    return s;
}

}  // namespace kivra
