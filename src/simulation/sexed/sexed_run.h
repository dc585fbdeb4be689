#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/records.h"
#include "model/parentage_data.h"
#include "simulation/confidence_calibration.h"
#include "simulation/loci_sets.h"
#include "simulation/parsed_records.h"
#include "simulation/random_source.h"
#include "simulation/sexed/sexed_output_files.h"
#include "simulation/sexed/sexed_run_facts.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// A sample file's cumulative allele frequencies over the loci in use, to generate parents from.
struct GenerationSample {
    std::string path;
    AlleleCatalogue cumulative;
};

// What stays the same for the whole sexed simulation run: the settings, the loci the drawing is at,
// the inputs read once, the random source and the result files.
struct SexedRun {
    const SexedSimulationSettings& settings;
    ParentageData
        shape;  // locusCount, locusNames, locusUsed, alleleDigits; the fixed ladder of a cumulative run
    bool parental = false;
    bool cumulative = false;
    RandomSource random;
    SexedOutputFiles files;
    SexedRunFacts facts;
    // Inputs: the collected files (parental) and the samples, read once.
    RecordSource collectedMales, collectedFemales;
    ParsedRecords parsedMales, parsedFemales;  // their records, read once per loci set
    RecordSource maleSample, femaleSample, uncollectedMaleSample, uncollectedFemaleSample;
    // Generation frequencies of the samples for the loci in use.
    GenerationSample pseudoMales, pseudoFemales, uncollectedMales, uncollectedFemales;
    AlleleCatalogue inputCatalogue;            // over the set-up pool, for the report of the input genotypes
    std::array<int, 4> poolSizes{};            // MC, FC, MU, FU parents of every iteration
    std::array<double, 2> candidateParents{};  // parental: collected males, females but separators
    TokenCache inputFiles;                     // the bytes the record sources read

    SexedRun(const SexedSimulationSettings& s);
    bool generatesUncollectedMales() const { return settings.estUncollectedMales != 0; }
    bool generatesUncollectedFemales() const { return settings.estUncollectedFemales != 0; }
};

// What one loci set writes while its iterations run.
struct LociSetWrites {
    bool iterationLines = false;     // global and kept partial lines of every iteration
    bool detailedBlocks = false;     // detailed file block of every iteration
    bool chosenLociHeaders = false;  // detailed and summary headers at the first iteration
    bool rebuildLadder = true;       // from every iteration's pool (otherwise the run's fixed ladder)
    bool calibrates = false;         // the full set of loci: gather the confidence in named parents
};

// The results of one loci set, with the last iteration's table for the allele reports.
struct LociSetOutcome {
    SexedLociSetStatistics statistics;
    SexedCorrectnessEstimates estimates;
    // The last iteration's pseudo-offspring and whole table, counted when the matrices file is kept.
    AlleleCatalogue offspringCatalogue, tableCatalogue;
    ConfidenceCalibration calibration{true};  // when the writes calibrate
};

// Puts the loci of a set of the run's enumeration in use on the shape, as the run does before running
// it: a subset also forgets the unit distances of the last one; the chosen loci are in use already.
void useLociSet(ParentageData& shape, const LociSet& set, LociStrategy strategy);

// Reads the inputs, the digit count and the loci of the run, then makes the checks that come before
// any file is written (sizes, samples, pools).
Status prepareSexedRun(SexedRun& run);

// The ladder of a cumulative run, from the set-up pool with every locus in use, into run.shape; the
// set-up table d is loaded and placed on it, and values holds its sorted catalogue.
Status buildCumulativeLadder(SexedRun& run, ParentageData& d, AlleleCatalogue& values);

// Loads the set-up pool: the collected files (parental) or the samples of the collected groups,
// and the samples of the uncollected groups that are generated.
Status loadSetUpPool(SexedRun& run, ParentageData& d);

// The cumulative frequencies of the samples the iterations generate parents from.
Status prepareSamples(SexedRun& run);

// Loads the set-up pool, keeps its catalogue with counts for the report of the input genotypes and
// checks the stepping condition of the loci in use. Cumulative runs also build the run's ladder.
Status steppingSetUp(SexedRun& run);

// Fresh table with the run's loci, digit count and ladder.
std::unique_ptr<ParentageData> newRunTable(const ParentageData& shape);
// The same loci, ladder and unit distances on a table in the state of a new one.
void shapeRunTable(const ParentageData& shape, ParentageData& d);

// Loads a sample (loci not in use give undefined cells), counts its alleles (sorted with their
// counts) and turns the counts into cumulative frequencies.
Status prepareGenerationSample(const ParentageData& shape, RecordSource sample, GenerationSample& out);

}  // namespace kivra
