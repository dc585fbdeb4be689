#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/subset_results.h"

namespace kivra::results {

// A point of a correctness curve: the number of loci and the estimated probability that an
// allocation decision is correct.
struct CorrectnessPoint {
    int loci = 0;
    double correctness = 0.0;
    std::optional<double> se;  // the standard error of the mean over iterations, when known
    std::string names;         // the loci of the point ("+" between names), when known
};

// What a point says in words: "7 loci: 0.964 ± 0.0024 (SE)" and, on a second line, its loci.
std::string pointCaption(const CorrectnessPoint& point);

struct CorrectnessCurve {
    std::string name;  // "correct", "best subset", "mean subset"
    std::vector<CorrectnessPoint> points;
};

// The correctness of one class of pseudo-offspring (and "GLOBAL") over the iterations of the run.
struct ClassCorrectness {
    std::string label;  // "C X C", ... or "MC X FC", ..., "GLOBAL"
    double mean = 0.0;
    double sd = 0.0;      // population standard deviation over iterations, as the summary gives it
    double lowest = 0.0;  // over the iterations
    double highest = 0.0;
    std::optional<double> se;  // the standard error of the mean, from "Summary.tsv"
};

enum class SimulationStrategy { ChosenLoci, CumulativeSequence, AllSubsets, MinimalSubsets };

struct SimulationResults {
    bool sexed = false;
    SimulationStrategy strategy = SimulationStrategy::ChosenLoci;
    std::vector<CorrectnessCurve> curves;   // empty for a single choice of loci
    std::optional<double> criterion;        // minimal subsets
    std::vector<ClassCorrectness> classes;  // empty for the subset strategies
    std::vector<SubsetSize> sizes;          // subset strategies: every size, from "Subset summary.tsv"
    std::optional<SubsetRanking> ranking;   // subset strategies: "Subset ranking.tsv"
    std::vector<std::string> notes;         // what is not shown and why
};

// Reads the results of a simulation from its project folder: the summary for the strategy, the
// subsets and the per-class correctness, the sequence results for a cumulative sequence; the tidy
// tables, when the run wrote them, for the standard errors, the loci of the best subsets and the
// ranking. A failure names the file that is missing or damaged.
Result<SimulationResults> readSimulationResults(const std::string& projectFolder, bool sexed);

}  // namespace kivra::results
