#include "simulation/loci_set_figures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kivra {

Estimate estimateOf(const std::vector<double>& values) {
    Estimate e;
    e.iterations = static_cast<int>(values.size());
    if (values.empty()) return e;
    double sum = 0;
    for (double x : values) sum += x;
    const double n = static_cast<double>(values.size());
    const double mean = sum / n;
    e.mean = mean;
    if (values.size() < 2) return e;
    // Equal values vary by nothing, whatever the rounding of their mean.
    if (std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end()) {
        e.sd = e.se = 0.0;
        return e;
    }
    double squares = 0;
    for (double x : values) squares += (x - mean) * (x - mean);
    e.sd = std::sqrt(squares / (n - 1));
    e.se = *e.sd / std::sqrt(n);
    return e;
}

std::string joinedLoci(const std::vector<std::string>& names, const int* used, int locusCount) {
    std::string loci;
    for (int l = 0; l < locusCount && l < static_cast<int>(names.size()); ++l) {
        if (used[l] != 1) continue;
        if (!loci.empty()) loci += '+';
        loci += names[l];
    }
    return loci;
}

}  // namespace kivra
