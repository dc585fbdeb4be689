#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivra::forms {

// A point of a correctness curve: the number of loci and the estimated probability that an
// allocation decision is correct.
struct CorrectnessPoint {
    int loci = 0;
    double correctness = 0.0;
};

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
};

enum class SimulationStrategy { ChosenLoci, CumulativeSequence, AllSubsets, MinimalSubsets };

struct SimulationResults {
    bool sexed = false;
    SimulationStrategy strategy = SimulationStrategy::ChosenLoci;
    std::vector<CorrectnessCurve> curves;   // empty for a single choice of loci
    std::optional<double> criterion;        // minimal subsets
    std::vector<ClassCorrectness> classes;  // empty for the subset strategies
    std::vector<std::string> notes;         // what is not shown and why
};

struct SimulationResultsReading {
    SimulationResults results;
    std::string error;
};

// Reads the results of a simulation from its project folder: the summary for the strategy, the
// subsets and the per-class correctness, the sequence results for a cumulative sequence.
SimulationResultsReading readSimulationResults(const std::string& projectFolder, bool sexed);

}  // namespace kivra::forms
