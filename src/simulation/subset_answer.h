#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivra {

// One size of a subsets run: its best subset (the first of the best in enumeration order), the mean
// and the worst over its subsets, and for minimal subsets how many reach the criterion.
struct SizeSummary {
    int size = 0;
    std::uint64_t subsets = 0;
    std::string bestLoci;
    double bestCorrect = 0;
    std::optional<double> bestSe;
    double meanCorrect = 0;
    std::optional<double> meanSe;  // of the mean over subsets: sqrt(sum of se^2) / subsets
    double worstCorrect = 0;
    std::uint64_t reaching = 0;  // minimal subsets: subsets whose correctness reaches the criterion
    bool answer = false;         // minimal subsets: the smallest size whose best subset reaches it
};

// The answer of a subsets run to "how many loci, and which?".
struct SubsetAnswer {
    bool minimal = false;
    double criterion = 0;
    int startSize = 1;
    int iterations = 0;
    std::vector<SizeSummary> sizes;  // in size order
};

// The few lines that say it: for minimal subsets the smallest size whose best subset reaches the
// criterion (or that none does, and the best there is), that subset, its correctness with its standard
// error, and how many subsets of that size reach the criterion; for all subsets the best subset of
// every size.
std::vector<std::string> subsetAnswerLines(const SubsetAnswer& answer);

}  // namespace kivra
