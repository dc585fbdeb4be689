#pragma once

#include <array>
#include <vector>

#include "simulation/series_statistics.h"
#include "simulation/sexed/sexed_scoring.h"

namespace kivra {

// Per-iteration frequencies of every decision row and score, per class and over all classes, with
// their means and population standard deviations once the iterations of a loci set are done.
struct SexedDecisionSeries {
    struct Series {
        std::vector<double> values;  // one per iteration
        double mean = 0;
        double sd = 0;
    };
    // Per class: its rows, then its score (index SexedDecisionRows[k]).
    std::array<std::array<Series, MaxDecisionRows + 1>, SexedClassCount> classes;
    std::array<Series, GlobalDecisionRows + 1> global;  // g1..g9, then g10

    // Appends the iteration's frequencies: class values over the class count, global values over the
    // total; an empty class (or an empty total) gives 0.
    void store(const SexedDecisionCounts& counts, const std::array<int, SexedClassCount>& classCounts);
    // Mean (each value divided by n before it is added) and population deviation of every series.
    void finish();

    const Series& row(int c, int r) const { return classes[c][r]; }
    const Series& score(int c) const { return classes[c][SexedDecisionRows[c]]; }
    int iterations() const { return static_cast<int>(global[0].values.size()); }
};

// Expected numbers of allocations from the series means, and the correctness probabilities.
struct SexedCorrectnessEstimates {
    double correctMale = 0, allMale = 0;
    double correctFemale = 0, allFemale = 0;
    double correctNonAllocations = 0, allNonAllocations = 0;

    double maleProbability() const { return allMale != 0 ? correctMale / allMale : 0.0; }
    double femaleProbability() const { return allFemale != 0 ? correctFemale / allFemale : 0.0; }
    double nonAllocationProbability() const {
        return allNonAllocations != 0 ? correctNonAllocations / allNonAllocations : 0.0;
    }
};

SexedCorrectnessEstimates estimateCorrectness(const SexedDecisionSeries& series,
                                              const std::array<int, SexedClassCount>& classCounts);

// Sums and sums of squares of a set of values over iterations; the summary rows print their mean and
// sample standard deviation (written 0 for a single iteration).
template <int N>
struct SampleAccumulator {
    std::array<SeriesSums, N> sums{};

    void add(const std::array<double, N>& v) {
        for (int j = 0; j < N; ++j) sums[j].add(v[j]);
    }
    int count() const { return sums[0].count; }
    double mean(int j) const { return sums[j].mean(); }
    double sd(int j) const { return sums[j].sampleSd(); }
};

// One row of the cumulative sequence table: the ten values of a step.
using SequenceRow = std::array<double, 10>;
SequenceRow sequenceRow(const SexedDecisionSeries& series, const SexedCorrectnessEstimates& estimates);

// Everything scored over the iterations of one loci set.
struct SexedLociSetStatistics {
    std::array<int, SexedClassCount> classCounts{};
    SexedDecisionSeries decisions;
    std::array<SampleAccumulator<PairColumnCount>, SexedClassCount> partial;
    SampleAccumulator<WeightedValueCount> weighted;
};

}  // namespace kivra
