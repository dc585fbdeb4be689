#include "app/service_file_size.h"

#include <algorithm>
#include <cstdio>

#include "simulation/loci_subsets.h"

namespace kivra {
namespace {

constexpr double TraceBytes = 227;     // the lines of a trace around its loci
constexpr double LocusLineBytes = 76;  // one locus of a trace, three-digit alleles
constexpr double NoticeBytes = 1e9;

}  // namespace

double estimatedServiceFileBytes(LociStrategy strategy, int locusCount, int startSize, int pseudoOffspring,
                                 int iterations) {
    double sets = 1;
    if (strategy == LociStrategy::CumulativeSequence) sets = locusCount;
    if (strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets) {
        sets = 0;
        for (int k = std::max(startSize, 1); k <= locusCount; ++k)
            sets += static_cast<double>(subsetCount(locusCount, k));
    }
    const double trace = TraceBytes + LocusLineBytes * locusCount;
    return sets * std::max(iterations, 0) * std::max(pseudoOffspring, 0) * trace;
}

std::optional<std::string> serviceFileSizeNotice(LociStrategy strategy, int locusCount, int startSize,
                                                 int pseudoOffspring, int iterations) {
    const double bytes =
        estimatedServiceFileBytes(strategy, locusCount, startSize, pseudoOffspring, iterations);
    if (bytes <= NoticeBytes) return std::nullopt;
    char size[64];
    if (bytes < 1e15)
        std::snprintf(size, sizeof size, "%.1f GB", bytes / 1e9);
    else
        std::snprintf(size, sizeof size, "%.3g GB", bytes / 1e9);
    const bool upTo = strategy == LociStrategy::MinimalSubsets;
    return std::string("\"Service file.xls\" will take ") + (upTo ? "up to about " : "about ") + size +
           " (one trace per pseudo-offspring, iteration and loci set)";
}

}  // namespace kivra
