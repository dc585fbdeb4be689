/*
 * Turns the decision counts of each iteration into frequencies, and those into the means,
 * deviations and correctness estimates used by the result tables. store runs once per iteration;
 * finish must follow the last one, because estimateCorrectness and sequenceRow read only the
 * means. The class counts given to estimateCorrectness have to be those given to store, since they
 * turn frequencies back into numbers of offspring.
 */
#include "simulation/sexed/sexed_statistics.h"

#include <cmath>

namespace kivra {

void SexedDecisionSeries::store(const SexedDecisionCounts& counts,
                                const std::array<int, SexedClassCount>& classCounts) {
    for (int k = 0; k < SexedClassCount; ++k) {
        const double n = classCounts[k];
        // An empty class still stores a 0, so index i means the same iteration in every series in
        // use.
        for (int r = 0; r < SexedDecisionRows[k]; ++r)
            classes[k][r].values.push_back(n != 0 ? counts.rows[k][r] / n : 0.0);
        classes[k][SexedDecisionRows[k]].values.push_back(n != 0 ? counts.scores[k] / n : 0.0);
    }
    const int total = classCounts[0] + classCounts[1] + classCounts[2] + classCounts[3];
    const double n = total;
    for (int r = 0; r < GlobalDecisionRows; ++r)
        global[r].values.push_back(total != 0 ? counts.global[r] / n : 0.0);
    global[GlobalDecisionRows].values.push_back(total != 0 ? counts.globalScore / n : 0.0);
}

namespace {

void finishSeries(SexedDecisionSeries::Series& s) {
    const int n = static_cast<int>(s.values.size());
    if (n <= 0) return;
    double mean = 0;
    double squares = 0;
    for (double v : s.values) {
        mean += v / n;
        squares += v * v;
    }
    // Rounding can leave this difference slightly below zero when the values are all equal, and
    // the square root would then be NaN.
    const double radicand = squares / n - mean * mean;
    s.mean = mean;
    s.sd = std::sqrt(radicand > 0 ? radicand : 0.0);
}

}  // namespace

void SexedDecisionSeries::finish() {
    for (int k = 0; k < SexedClassCount; ++k)
        for (int r = 0; r <= SexedDecisionRows[k]; ++r) finishSeries(classes[k][r]);
    for (auto& s : global) finishSeries(s);
}

// Rows are 1-based here. Each row settles two parent places, so the three "all" totals together
// make twice the number of offspring. With nUU = 10 and d means of 0.1, 0.2, 0.2 and 0.5, that
// class adds 3 male, 3 female and 14 non-allocations: 20 places for 10 offspring.
SexedCorrectnessEstimates estimateCorrectness(const SexedDecisionSeries& series,
                                              const std::array<int, SexedClassCount>& classCounts) {
    auto m = [&](int k, int row) { return series.row(k, row - 1).mean; };
    auto a = [&](int row) { return m(0, row); };
    auto b = [&](int row) { return m(1, row); };
    auto c = [&](int row) { return m(2, row); };
    auto d = [&](int row) { return m(3, row); };
    const double nFC = classCounts[0], nCU = classCounts[1], nUC = classCounts[2], nUU = classCounts[3];
    SexedCorrectnessEstimates e;
    e.correctMale = nFC * (a(1) + a(2) + a(5)) + nCU * (b(1) + b(3));
    e.allMale = nFC * (a(1) + a(2) + a(3) + a(4) + a(5) + a(6)) + nCU * (b(1) + b(2) + b(3) + b(4)) +
                nUC * (c(1) + c(2) + c(3)) + nUU * (d(1) + d(2));
    e.correctFemale = nFC * (a(1) + a(3) + a(7)) + nUC * (c(1) + c(4));
    e.allFemale = nFC * (a(1) + a(2) + a(3) + a(4) + a(7) + a(8)) + nCU * (b(1) + b(2) + b(5)) +
                  nUC * (c(1) + c(2) + c(4) + c(5)) + nUU * (d(1) + d(3));
    e.correctNonAllocations =
        nCU * (b(3) + b(4) + b(6)) + nUC * (c(4) + c(5) + c(6)) + nUU * (2 * d(4) + d(2) + d(3));
    e.allNonAllocations = nFC * (2 * a(9) + a(5) + a(6) + a(7) + a(8)) +
                          nCU * (2 * b(6) + b(3) + b(4) + b(5)) + nUC * (2 * c(6) + c(3) + c(4) + c(5)) +
                          nUU * (2 * d(4) + d(2) + d(3));
    return e;
}

SequenceRow sequenceRow(const SexedDecisionSeries& series, const SexedCorrectnessEstimates& estimates) {
    auto g = [&](int row) { return series.global[row - 1].mean; };
    // Rows 1 to 4 name two collected parents, so they count in both the male sum (1 to 6) and the
    // female sum (1 to 4, 7, 8).
    return {g(1) + g(2) + g(3) + g(4),
            g(5) + g(6),
            g(7) + g(8),
            g(9),
            g(1) + g(2) + g(3) + g(4) + g(5) + g(6),
            g(1) + g(2) + g(3) + g(4) + g(7) + g(8),
            g(10),
            estimates.maleProbability(),
            estimates.femaleProbability(),
            estimates.nonAllocationProbability()};
}

}  // namespace kivra
