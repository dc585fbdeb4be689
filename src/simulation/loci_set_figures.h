#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kivra {

// The mean of a figure over iterations with its uncertainty: the sample standard deviation over the
// iterations and the Monte Carlo standard error of the mean, sd / sqrt(iterations). Both are unknown
// with fewer than two iterations, and the mean is unknown when no iteration gave a value.
struct Estimate {
    std::optional<double> mean, sd, se;
    int iterations = 0;  // the values the mean is taken over
};

// The estimate of a series of per-iteration values (two-pass deviation, divisor n - 1).
Estimate estimateOf(const std::vector<double>& values);

// One figure of one class of pseudo-offspring ("all" for every pseudo-offspring) in the tidy summary.
struct FigureRow {
    std::string figure;
    std::string group;
    Estimate estimate;
};

// What the iterations of one loci set gave, in the terms both simulation modes share.
struct LociSetFigures {
    int size = 0;          // loci of a subset or of the set chosen; the step of a cumulative sequence
    std::string loci;      // their names joined by "+", in locus order (sequence order for a sequence step)
    double correct = 0;    // mean correctness over all decisions, the figure the success criterion tests
    Estimate correctness;  // the same series with its deviation and standard error
    // The estimated probabilities that an allocation to a collected parent is right and that a
    // non-allocation (an uncollected parent) is; unknown when no such decision was made.
    std::optional<double> correctCollected, correctUncollected;
    std::array<double, 3>
        shares{};  // mean shares of pseudo-offspring allocated to 2, 1 and 0 collected parents
    std::vector<FigureRow> figures;  // the rows of the tidy summary
};

// The names of the loci marked 1 in used (locus order) joined by "+".
std::string joinedLoci(const std::vector<std::string>& names, const int* used, int locusCount);

}  // namespace kivra
