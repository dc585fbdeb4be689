#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocation/run_settings.h"
#include "simulation/iteration_exchange.h"
#include "simulation/simulation_run.h"

namespace kivra {

inline constexpr const char* NonSexedSimulationCompletedMessage = "calculations completed!";

// Files of a non-sexed simulation inside the project folder.
struct NonSexedSimulationPaths {
    std::string pseudoCollectedParents, pseudoOffspring, matrices, uncollectedParents, globalResults,
        partialTwoCollected, partialOneCollected, partialNoCollected, detailedSummary, service, summary,
        steppingError, sequenceResults;
    std::string confidence;  // "Confidence.tsv": the critical values of the confidence levels
    // The tidy tables beside them: "Summary.tsv", "Subset ranking.tsv", "Subset summary.tsv".
    std::string summaryTable, subsetRanking, subsetSummary;
    std::string runRecord;  // "Run.tsv"
};

// Everything a non-sexed simulation takes from its chain of forms or from the command line.
struct NonSexedSimulationSettings {
    // First form.
    bool parental = false;  // real collected parents; otherwise pseudo-collected parents are generated
    double pseudoCollectedEstimate = 0;  // nPC
    double uncollectedEstimate = 0;      // nU
    std::string lociFile;
    std::vector<std::string> locusNames;  // read from the loci file by the caller, in file order
    int iterations = 1;

    // File forms.
    std::string parentsFile;                // parental procedure
    std::string pseudoCollectedSampleFile;  // pre-parental procedure
    std::string uncollectedSampleFile;      // when nU is not 0

    // Pseudo-offspring production and allocation.
    int offspringCount = 0;  // N
    // Production error model: probabilities of an observed allele 2 and 1 unit below, on, 1 and 2
    // units above the true allele.
    double pMinus2 = 0, pMinus1 = 0, pFocal = 0, pPlus1 = 0, pPlus2 = 0;
    int maxOffsetTolerance = 2;
    bool keepMatrices = true;

    // Loci strategy.
    LociStrategy strategy = LociStrategy::YourChoice;
    double criterion = 0.98;
    int startSize = 1;
    LociChoice loci;  // allLoci / lociChecked for your choice, sequenceIndices for the sequence

    // Output files.
    bool keepTwoCollected = true;
    bool keepOneCollected = true;
    bool keepNoCollected = true;
    bool writeServiceFile = true;  // the traces of subset runs can be very large
    NonSexedSimulationPaths paths;
    // Small files written into the project folder with the results (the locus statistics).
    std::vector<CompanionFile> companions;

    // Run.
    std::uint32_t seed = 0;  // the caller seeds from the clock when the user gives none
    RunRecord record;        // when and how the run was asked for, kept in its Run.tsv
    int threads = 0;         // 0 = all cores
    SimulationProgressCallback progress;
    SimulationCancel cancel;  // Cancel on the progress window
    // When set, the iterations are worked out by other processes and this run only merges and writes.
    IterationExchange* exchange = nullptr;
};

// Runs the simulation and writes its result files. The inputs are expected to have passed the checks
// of the setup chain; a problem found while running (a class that its pool cannot serve, an allele
// outside the ladder) ends the run with an error outcome and no result files.
SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings);

// The working side of a run spread over processes: the same settings and seed as the merging side.
// With several threads, each thread draws and allocates its own run of every block of jobs. Fails
// (with the message the run would give) when the inputs cannot be read.
std::unique_ptr<IterationWorker> makeNonSexedIterationWorker(const NonSexedSimulationSettings& settings,
                                                             Status& status);

}  // namespace kivra
