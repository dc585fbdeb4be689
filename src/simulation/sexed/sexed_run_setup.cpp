/*
 * Prepares a sexed simulation run: reads the inputs, settles the digit count and the loci,
 * computes sizes and class counts, and tries out the set-up so that bad input is refused before
 * iterations start. The run's shape carries the loci, ladder and unit distances, and fresh tables
 * are made from it whenever a pool is loaded. prepareSexedRun must come first, since steppingSetUp
 * relies on the shape and the sources it fills. Failures travel back as a Status, and the first
 * one ends the preparation.
 */
#include <cmath>
#include <filesystem>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_engine.h"
#include "allocation/allocation_passes.h"
#include "allocation/loci_choice.h"
#include "model/parallel_tasks.h"
#include "model/text_writer.h"
#include "simulation/allele_ladder.h"
#include "simulation/iteration_capacity.h"
#include "simulation/loci_sets.h"
#include "simulation/loci_subsets.h"
#include "simulation/parent_generation.h"
#include "simulation/sexed/sexed_figures.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_parameter_writers.h"
#include "simulation/sexed/sexed_pool.h"
#include "simulation/sexed/sexed_run.h"
#include "simulation/sexed/sexed_sequence_writer.h"
#include "simulation/sexed/sexed_summary_writer.h"
#include "simulation/threaded_exchange.h"

namespace kivra {

// The run keeps a reference to s, so the settings must outlive it.
SexedRun::SexedRun(const SexedSimulationSettings& s)
    : settings(s),
      parental(s.procedure == SexedProcedure::Parental),
      cumulative(s.strategy == LociStrategy::CumulativeSequence),
      random(s.seed),
      files(s.paths) {}

void useLociSet(ParentageData& shape, const LociSet& set, LociStrategy strategy) {
    if (strategy == LociStrategy::YourChoice) return;
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = set.used[l];
    // Subset runs clear the distances because those of the last subset belong to other loci; a
    // cumulative run keeps the ones of its fixed ladder.
    if (runsSubsets(strategy)) shape.unitDistances.fill(0);
}

std::unique_ptr<ParentageData> newRunTable(const ParentageData& shape) {
    auto d = std::make_unique<ParentageData>();
    shapeRunTable(shape, *d);
    return d;
}

// Records and group boundaries are not touched, so a reused table must already be back in its
// initial state.
void shapeRunTable(const ParentageData& shape, ParentageData& d) {
    d.locusCount = shape.locusCount;
    d.locusNames = shape.locusNames;
    d.locusUsed = shape.locusUsed;
    d.alleleDigits = shape.alleleDigits;
    d.alleleLadder = shape.alleleLadder;
    d.unitDistances = shape.unitDistances;
}

// The sample comes by value, so rewinding and reading it leaves the caller's source where it was.
// The table is temporary: what remains in out is the path and the catalogue.
Status prepareGenerationSample(const ParentageData& shape, RecordSource sample, GenerationSample& out) {
    auto d = newRunTable(shape);
    sample.position = 0;
    if (Status st = loadSample(*d, sample, 2 * shape.alleleDigits); !st) return st;
    out.path = sample.path;
    out.cumulative = AlleleCatalogue{};
    if (Status st = countCatalogue(*d, 0, d->individualCount, out.cumulative); !st) return st;
    // Sorting has to come before the conversion, because a cumulative frequency is a running sum
    // that depends on the order of the alleles.
    sortCatalogue(out.cumulative, d->locusCount);
    return cumulativeFrequencies(*d, out.cumulative, sample.path);
}

Status loadSetUpPool(SexedRun& run, ParentageData& d) {
    // Copies are read here, so the sources in the run keep their positions and the pool can be
    // loaded again, as the checks and the stepping set-up both do.
    RecordSource males = run.parental ? run.collectedMales : run.maleSample;
    RecordSource females = run.parental ? run.collectedFemales : run.femaleSample;
    RecordSource um = run.uncollectedMaleSample, uf = run.uncollectedFemaleSample;
    return loadSexedPool(d, males, females, run.generatesUncollectedMales() ? &um : nullptr,
                         run.generatesUncollectedFemales() ? &uf : nullptr);
}

// Works on the loci in use in d, so the caller chooses them through the shape before making the
// table. The catalogue is sorted before the ladder is built from it.
Status buildCumulativeLadder(SexedRun& run, ParentageData& d, AlleleCatalogue& values) {
    if (Status st = loadSetUpPool(run, d); !st) return st;
    if (Status st = countCatalogue(d, 0, d.individualCount, values); !st) return st;
    sortCatalogue(values, d.locusCount);
    if (Status st = buildSetUpLadder(d, values); !st) return st;
    run.shape.alleleLadder = d.alleleLadder;
    // The distances go into the shape together with the ladder, so that tables made from it later
    // carry a matching pair.
    for (int l = 0; l < d.locusCount; ++l) run.shape.unitDistances[l] = unitDistanceOf(d.alleleLadder[l]);
    return {};
}

Status prepareSamples(SexedRun& run) {
    // The parental procedure takes its collected parents from their own files, so it needs
    // frequencies for the uncollected groups alone.
    if (!run.parental) {
        if (Status st = prepareGenerationSample(run.shape, run.maleSample, run.pseudoMales); !st) return st;
        if (Status st = prepareGenerationSample(run.shape, run.femaleSample, run.pseudoFemales); !st)
            return st;
    }
    if (run.generatesUncollectedMales())
        if (Status st = prepareGenerationSample(run.shape, run.uncollectedMaleSample, run.uncollectedMales);
            !st)
            return st;
    if (run.generatesUncollectedFemales())
        if (Status st =
                prepareGenerationSample(run.shape, run.uncollectedFemaleSample, run.uncollectedFemales);
            !st)
            return st;
    return {};
}

namespace {

const char* const NoParentMessage = "The estimated numbers of parents give no parent";

// A file that cannot be opened reads as empty (the setup checks have refused it already); running out
// of memory reading it fails the run.
Status readInput(const std::string& path, TokenCache& cache, RecordSource& source) {
    source = RecordSource{};
    // Errors other than running out of memory are dropped here, and the path and separator flag
    // below are set in either case.
    if (!path.empty())
        if (Status st = openRecordSource(path, true, source, cache); isOutOfMemory(st)) return st;
    source.path = path;
    source.separatorsAllowed = true;
    return {};
}

// Rounds up, so a fractional estimate still gives a whole parent: 12.3 gives 13 and 0.2 gives 1,
// while zero or a negative estimate gives 0.
int generatedCount(double estimate) {
    return estimate > 0 ? static_cast<int>(std::ceil(estimate)) : 0;
}

// Sizes, proportions and class counts; the collected sizes of the parental procedure are the
// numbers of records of the collected files.
Status computeFacts(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    SexedRunFacts& f = run.facts;
    // In the parental procedure the collected estimates are not used, so zeros stand in for them
    // and the size check does not judge them.
    const double collectedInUse[] = {run.parental ? 0 : s.estCollectedMales,
                                     run.parental ? 0 : s.estCollectedFemales};
    if (Status st = checkIterationSizes(
            {collectedInUse[0], collectedInUse[1], s.estUncollectedMales, s.estUncollectedFemales},
            s.pseudoOffspringCount);
        !st)
        return st;
    if (run.parental) {
        auto d = newRunTable(run.shape);
        RecordSource males = run.collectedMales, females = run.collectedFemales;
        if (Status st = loadSexedPool(*d, males, females, nullptr, nullptr); !st) return st;
        // These sizes count every record, separators included, whereas candidateParents below
        // leaves the separators out. With 10 male records of which 2 are separators, sizeCM is 10
        // and the candidate males are 8.
        f.sizeCM = d->parentEnd;
        f.sizeCF = d->femaleEnd - d->parentEnd;
        run.candidateParents = {0, 0};
        for (int slot = 0; slot < d->femaleEnd; ++slot)
            if (!d->at(slot).isSeparator()) run.candidateParents[slot < d->parentEnd ? 0 : 1] += 1;
    } else {
        f.sizeCM = s.estCollectedMales;
        f.sizeCF = s.estCollectedFemales;
    }
    f.sizeUM = s.estUncollectedMales;
    f.sizeUF = s.estUncollectedFemales;
    // Both sums are divisors below, so a sex without any parents has to be refused first.
    if (f.sizeUM + f.sizeCM == 0 || f.sizeCF + f.sizeUF == 0) return Status::error(NoParentMessage);
    // The share of collected parents within each sex: 30 collected and 10 uncollected males give
    // pm = 0.75.
    f.pm = f.sizeCM / (f.sizeUM + f.sizeCM);
    f.pf = f.sizeCF / (f.sizeCF + f.sizeUF);
    f.classCounts = sexedClassCounts(s.pseudoOffspringCount, f.pm, f.pf);
    return {};
}

// What the forms cannot see: capacities of the catalogue and the ladder, samples without alleles,
// pools that cannot serve their classes, and the size of the table. Nothing is written yet.
Status checkBeforeRun(SexedRun& run, bool allLoci) {
    const SexedSimulationSettings& s = run.settings;
    if (s.iterations < 1) return Status::error("Number of iterations must be at least 1");
    if (Status st = computeFacts(run); !st) return st;
    ParentageData& shape = run.shape;
    // The trial set-up may need all loci in use, so the present choice is saved here and put back
    // after it.
    const auto used = shape.locusUsed;
    if (allLoci)
        for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 1;
    auto d = newRunTable(shape);
    Status st = loadSetUpPool(run, *d);
    AlleleCatalogue catalogue;
    // The steps are chained through st instead of returning at once, so that a failure still
    // passes the line that restores the loci.
    if (st) st = countCatalogue(*d, 0, d->individualCount, catalogue);
    if (st) {
        sortCatalogue(catalogue, d->locusCount);
        st = buildSetUpLadder(*d, catalogue);
    }
    if (st) st = prepareSamples(run);
    // Must stand before the return below; otherwise a failed check would leave all loci switched
    // on in the run's shape.
    shape.locusUsed = used;
    if (!st) return st;
    std::array<int, 4> pools{};
    if (run.parental) {
        pools[0] = static_cast<int>(run.facts.sizeCM);
        pools[1] = static_cast<int>(run.facts.sizeCF);
    } else {
        // Generated groups are rounded up to whole parents; the parental sizes above are record
        // counts and already whole.
        pools[0] = generatedCount(run.facts.sizeCM);
        pools[1] = generatedCount(run.facts.sizeCF);
    }
    if (run.generatesUncollectedMales()) pools[2] = generatedCount(run.facts.sizeUM);
    if (run.generatesUncollectedFemales()) pools[3] = generatedCount(run.facts.sizeUF);
    // Checked with the rounded sizes, since these are the parents the iterations will have. The
    // draws of a class need both of its pools to be non-empty.
    if (Status pst = checkSexedPools(run.facts.classCounts, pools); !pst) return pst;
    run.poolSizes = pools;
    // The cast on the first term makes the whole sum long long, so large pools cannot overflow an
    // int while being added up.
    return checkIterationRecords(static_cast<long long>(pools[0]) + pools[1] + pools[2] + pools[3] +
                                 run.facts.produced());
}

}  // namespace

// Loads the set-up pool, keeps its catalogue with counts for the report of the input genotypes and
// checks the stepping condition of the loci in use. Cumulative runs also build the run's ladder.
Status steppingSetUp(SexedRun& run) {
    // Loads the pool for the loci now in use, unlike the earlier trial, which may have switched on
    // all of them.
    auto d = newRunTable(run.shape);
    if (run.cumulative) {
        AlleleCatalogue values;
        // Also fills the ladder and distances of run.shape, which the stepping check at the end
        // reads.
        if (Status st = buildCumulativeLadder(run, *d, values); !st) return st;
        if (run.settings.writeServiceFile) {
            TextWriter& service = run.files[SexedOutputFiles::Service];
            for (int l = 0; l < d->locusCount; ++l)
                writeLadderTrace(service, values.alleleValues[l], d->alleleLadder[l]);
        }
    } else if (Status st = loadSetUpPool(run, *d); !st) {
        return st;
    }
    if (Status st = countCatalogue(*d, 0, d->individualCount, run.inputCatalogue); !st) return st;
    sortCatalogue(run.inputCatalogue, d->locusCount);
    checkStepping(run.shape, run.inputCatalogue.alleleValues, run.files[SexedOutputFiles::SteppingError]);
    return {};
}

// The order of the steps matters: the locus count and the inputs are needed to find the digit
// count, and that count is needed to split genotypes when the checks load the pool.
Status prepareSexedRun(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& shape = run.shape;
    // Names beyond MaxLoci are left out of the run.
    shape.locusCount = std::min(static_cast<int>(s.locusNames.size()), MaxLoci);
    for (int l = 0; l < shape.locusCount; ++l) shape.locusNames[l] = s.locusNames[l];
    TokenCache& cache = run.inputFiles;
    const bool um = run.generatesUncollectedMales(), uf = run.generatesUncollectedFemales();
    if (Status st = run.parental ? readInput(s.maleParentsFile, cache, run.collectedMales)
                                 : readInput(s.maleSampleFile, cache, run.maleSample);
        !st)
        return st;
    if (Status st = run.parental ? readInput(s.femaleParentsFile, cache, run.collectedFemales)
                                 : readInput(s.femaleSampleFile, cache, run.femaleSample);
        !st)
        return st;
    if (um)
        if (Status st = readInput(s.uncollectedMaleSampleFile, cache, run.uncollectedMaleSample); !st)
            return st;
    if (uf)
        if (Status st = readInput(s.uncollectedFemaleSampleFile, cache, run.uncollectedFemaleSample); !st)
            return st;
    const RecordSource& reference = run.parental ? run.collectedMales : run.maleSample;
    const RecordSource& other = run.parental ? run.collectedFemales : run.femaleSample;
    // All groups share one digit count, so all sources are looked at together. The uncollected
    // sources stay empty when their group is not generated.
    shape.alleleDigits = runAlleleDigitCount(
        {&reference, &other, &run.uncollectedMaleSample, &run.uncollectedFemaleSample}, shape.locusCount);

    const bool subsets = runsSubsets(s.strategy);
    // Subset and cumulative runs get their loci set by set through useLociSet, which in turn
    // leaves the shape alone for YourChoice.
    if (!subsets && !run.cumulative) applyChoice(shape, s.loci);
    // Such runs are checked with every locus in use, because their sets draw on the whole list.
    return checkBeforeRun(run, subsets || run.cumulative);
}

}  // namespace kivra
