#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocation/run_settings.h"
#include "simulation/iteration_exchange.h"
#include "simulation/simulation_run.h"

namespace kivra {

enum class SexedProcedure { PreParental, Parental };

// The four parental-origin classes, in the order every file and table lists them.
enum class SexedClass { MCxFC = 0, MCxFU = 1, MUxFC = 2, MUxFU = 3 };
inline constexpr int SexedClassCount = 4;

// Output and generated files of a sexed simulation, each a path inside the project folder.
struct SexedSimulationPaths {
    std::string globalResults;           // "Iterations-global results.xls"
    std::array<std::string, 4> partial;  // per class: "Iterations-results_coll_m_coll_f.xls", ...
    std::string detailed;                // "Detailed Iterations Results.xls"
    std::string summary;                 // "Summary.xls"
    std::string summaryTable;            // "Summary.tsv"
    std::string subsetRanking;           // "Subset ranking.tsv"
    std::string subsetSummary;           // "Subset summary.tsv"
    std::string sequenceResults;         // "Sequence results.xls"
    std::string service;                 // "Service file.xls"
    std::string steppingError;           // "Stepping error file.xls"
    std::string transmissionMatrices;    // "Iterations-transmission matrices.xls"
    std::string pseudoOffspring;         // "pseudo-offspring.txt"
    std::string uncollectedMales;        // "uncollected males.txt"
    std::string uncollectedFemales;      // "uncollected females.txt"
    std::string pseudoCollectedMales;    // "pseudo-collected males.txt"
    std::string pseudoCollectedFemales;  // "pseudo-collected females.txt"
    std::string confidence;              // "Confidence.tsv"
    std::string runRecord;               // "Run.tsv"
};

// Everything the sexed simulation takes from its chain of forms or from the command line.
struct SexedSimulationSettings {
    SexedProcedure procedure = SexedProcedure::PreParental;
    std::string maleParentsFile;  // parental procedure
    std::string femaleParentsFile;
    std::string maleSampleFile;  // pre-parental procedure
    std::string femaleSampleFile;
    std::string uncollectedMaleSampleFile;  // used when estUncollectedMales != 0
    std::string uncollectedFemaleSampleFile;
    std::string lociFile;
    std::vector<std::string> locusNames;  // read from the loci file by the caller, in file order
    double estCollectedMales = 0;         // pre-parental procedure only
    double estUncollectedMales = 0;
    double estCollectedFemales = 0;
    double estUncollectedFemales = 0;
    int iterations = 1;
    int pseudoOffspringCount = 0;
    // Production error model: probability of observing the allele 2 steps below, 1 below, the
    // true allele, 1 above, 2 above.
    double pMinus2 = 0, pMinus1 = 0, pFocal = 0, pPlus1 = 0, pPlus2 = 0;
    int maxOffsetTolerance = 2;
    bool keepTransmission = true;
    std::array<bool, 4> keepPartial{true, true, true, true};
    LociStrategy strategy = LociStrategy::YourChoice;
    double criterion = 0.98;
    int startSize = 1;
    LociChoice loci;  // your choice of loci and the cumulative sequence indices
    SexedSimulationPaths paths;
    // Small files written into the project folder with the results (the locus statistics).
    std::vector<CompanionFile> companions;
    bool writeServiceFile = true;  // the traces of long runs can be very large
    std::uint32_t seed = 0;        // the caller seeds from the clock when the user gives none
    RunRecord record;              // when and how the run was asked for, kept in its Run.tsv
    int threads = 0;               // 0 = all cores
    SimulationProgressCallback progress;
    SimulationCancel cancel;  // Cancel on the progress window
    // When set, the iterations are worked out by other processes and this run only merges and writes.
    IterationExchange* exchange = nullptr;
};

// The whole sexed simulation: pools, pseudo-offspring, allocation, scoring and every result file.
// The inputs are expected to have passed the checks of the setup chain; a problem found while
// running (a class that its pools cannot serve, an allele outside the ladder) ends the run with an
// error outcome before the first iteration.
[[nodiscard]] SimulationOutcome runSexedSimulation(const SexedSimulationSettings& settings);

// The working side of a run spread over processes: the same settings and seed as the merging side.
// With several threads, each thread draws and allocates its own run of every block of jobs. Fails
// (with the message the run would give) when the inputs cannot be read.
std::unique_ptr<IterationWorker> makeSexedIterationWorker(const SexedSimulationSettings& settings,
                                                          Status& status);

}  // namespace kivra
