#include <algorithm>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_passes.h"
#include "allocation/transmission_matrices.h"
#include "simulation/allele_ladder.h"
#include "simulation/pseudo_offspring.h"
#include "simulation/sexed/sexed_detailed_writer.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_parameter_writers.h"
#include "simulation/sexed/sexed_pool.h"
#include "simulation/sexed/sexed_producers.h"
#include "simulation/sexed/sexed_run.h"

namespace kivra {
namespace {

// One iteration on its way through the run: made by the producer, allocated by a worker, scored and
// written by the merge.
struct IterationWork {
    int iteration = 0;
    std::unique_ptr<ParentageData> data;
    std::array<int, SexedClassCount> classEnd{};
    std::string productionMatrices;  // iteration 0 with the matrices kept
    std::string allocationMatrices;
    std::string service;
    std::vector<SexedAllocation> allocations;  // per pseudo-offspring, in class order
};

// Everything an iteration draws, in the order of the draws: the generated parents, then the
// pseudo-offspring; the pool is loaded and placed on the ladder on the way.
Status produceIteration(SexedRun& run, const LociSetWrites& writes, IterationWork& w) {
    const SexedSimulationSettings& s = run.settings;
    const SexedRunFacts& facts = run.facts;
    std::string males, females, uncollectedMales, uncollectedFemales;
    if (!run.parental) {
        males = generateParentsText(run.pseudoMales, facts.sizeCM, run.shape, run.random);
        run.files.replace(SexedOutputFiles::PseudoCollectedMales, males);
        females = generateParentsText(run.pseudoFemales, facts.sizeCF, run.shape, run.random);
        run.files.replace(SexedOutputFiles::PseudoCollectedFemales, females);
    }
    if (run.generatesUncollectedMales()) {
        uncollectedMales = generateParentsText(run.uncollectedMales, facts.sizeUM, run.shape, run.random);
        run.files.replace(SexedOutputFiles::UncollectedMales, uncollectedMales);
    }
    if (run.generatesUncollectedFemales()) {
        uncollectedFemales = generateParentsText(run.uncollectedFemales, facts.sizeUF, run.shape, run.random);
        run.files.replace(SexedOutputFiles::UncollectedFemales, uncollectedFemales);
    }
    w.data = newRunTable(run.shape);
    ParentageData& d = *w.data;
    if (Status st = loadPool(run, d, run.parental ? nullptr : &males, run.parental ? nullptr : &females,
                             run.generatesUncollectedMales() ? &uncollectedMales : nullptr,
                             run.generatesUncollectedFemales() ? &uncollectedFemales : nullptr);
        !st)
        return st;
    if (writes.rebuildLadder) {
        AlleleCatalogue pool;
        if (Status st = countCatalogue(d, 0, d.individualCount, pool); !st) return st;
        sortCatalogue(pool, d.locusCount);
        if (Status st = buildAlleleLadder(d, pool); !st) return st;
        for (int l = 0; l < d.locusCount; ++l)
            d.unitDistances[l] = d.locusUsed[l] == 1 ? unitDistanceOf(d.alleleLadder[l]) : 0;
    } else {
        // The run's ladder serves the loci in use; a locus out of use is undefined (allele 0), as it
        // is when the ladder is built from the iteration's own records.
        for (int l = 0; l < d.locusCount; ++l)
            if (d.locusUsed[l] != 1) d.alleleLadder[l].fill(0);
    }
    if (Status st = assignPositions(d, d.alleleLadder, "allele ladder"); !st) return st;

    const ErrorModel production = ErrorModel::nonUniform(s.pMinus2, s.pMinus1, s.pFocal, s.pPlus1, s.pPlus2);
    if (s.keepTransmission && w.iteration == 0) {
        std::ostringstream printed;
        TextWriter out(printed);
        out.text("PSEUDO-OFFSPRING PRODUCTION").endl(2);
        buildAndPrintLocusModels(d, d.alleleLadder, production, out);
        w.productionMatrices = printed.str();
    } else {
        buildLocusModels(d, d.alleleLadder, production);
    }
    std::ostringstream offspring;
    TextWriter out(offspring);
    w.classEnd = produceSexedPseudoOffspring(facts.classCounts, d, run.random, out);
    const std::string text = offspring.str();
    RecordSource readBack = textRecordSource(s.paths.pseudoOffspring, text, false);
    if (Status st = readPseudoOffspring(d, readBack, 2 * d.alleleDigits); !st) return st;
    run.files.replace(SexedOutputFiles::PseudoOffspring, text);
    return assignPositions(d, d.alleleLadder, "allele ladder");
}

// The two allocation passes and the evaluation of every pseudo-offspring's pair; touches only the
// iteration's own table.
void allocateIteration(const SexedRun& run, IterationWork& w) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& d = *w.data;
    const int begin = d.uncollectedFemaleEnd;
    const int end = w.classEnd[SexedClassCount - 1];
    const PairLayout layout = simulationLayout(d, true, begin, end);
    std::ostringstream matrices;
    TextWriter matricesOut(matrices);
    const bool printMatrices = s.keepTransmission && w.iteration == 0;
    if (printMatrices) matricesOut.text("PSEUDO-OFFSPRING ALLOCATION").endl(2);
    allocateTwoPasses(d, layout, d.alleleLadder, printMatrices ? &matricesOut : nullptr, 1);
    w.allocationMatrices = matrices.str();

    std::ostringstream service;
    TextWriter serviceOut(service);
    const int tokenLength = 2 * d.alleleDigits;
    w.allocations.reserve(end - begin);
    for (int o = begin; o < end; ++o) {
        const Individual& offspring = d.at(o);
        SexedAllocation a;
        a.candidateCount = offspring.candidateCount;
        a.trueMale = offspring.trueParent1;
        a.trueFemale = offspring.trueParent2;
        if (offspring.candidateCount > 0) {
            a.male = offspring.candidatePairs[0];
            a.female = offspring.candidatePairs[1];
            PairOffsets offsets;
            const PairEvaluation e = evaluatePairOffsets(serviceOut, d, offspring, s.maxOffsetTolerance,
                                                         tokenLength, ParentLabels::MaleFemale, offsets);
            a.maleAllocated = e.exceeded1 == 0;
            a.femaleAllocated = e.exceeded2 == 0;
        }
        w.allocations.push_back(a);
    }
    if (s.writeServiceFile) w.service = service.str();
}

void writeChosenLociHeaders(SexedRun& run, const ParentageData& first) {
    TextWriter& detailed = run.files[SexedOutputFiles::Detailed];
    writeParameterBlock(detailed, run.settings, run.facts, ParameterFile::Detailed, false);
    writeUsedLociWithUnits(detailed, first, true);
    writeClassDistribution(detailed, run.facts, ParameterFile::Detailed);
    writeDetailedLegend(detailed);
    TextWriter& summary = run.files[SexedOutputFiles::Summary];
    writeParameterBlock(summary, run.settings, run.facts, ParameterFile::Summary, false);
    writeUsedLociWithUnits(summary, first, false);
    writeClassDistribution(summary, run.facts, ParameterFile::Summary);
}

// Scores one iteration and writes what it gives, in iteration order.
void mergeIteration(SexedRun& run, const LociSetWrites& writes, IterationWork& w, LociSetOutcome& outcome) {
    const SexedSimulationSettings& s = run.settings;
    SexedLociSetStatistics& st = outcome.statistics;
    if (writes.chosenLociHeaders && w.iteration == 0) writeChosenLociHeaders(run, *w.data);
    if (!w.productionMatrices.empty() || !w.allocationMatrices.empty())
        run.files[SexedOutputFiles::Matrices].text(w.productionMatrices).text(w.allocationMatrices);
    if (!w.service.empty()) run.files[SexedOutputFiles::Service].text(w.service);

    SexedDecisionCounts counts;
    std::array<PairOutcomeCounter, SexedClassCount> pairs{
        PairOutcomeCounter(SexedClass::MCxFC), PairOutcomeCounter(SexedClass::MCxFU),
        PairOutcomeCounter(SexedClass::MUxFC), PairOutcomeCounter(SexedClass::MUxFU)};
    const int begin = w.data->uncollectedFemaleEnd;
    for (int k = 0, o = begin; k < SexedClassCount; ++k) {
        for (; o < w.classEnd[k]; ++o) {
            const SexedAllocation& a = w.allocations[o - begin];
            counts.score(static_cast<SexedClass>(k), a);
            pairs[k].add(a);
        }
    }
    counts.sumDecisionTypes();
    st.decisions.store(counts, run.facts.classCounts);
    if (writes.detailedBlocks)
        writeDetailedIteration(run.files[SexedOutputFiles::Detailed], w.iteration, st.decisions, run.facts);
    std::array<PairColumns, SexedClassCount> columns;
    for (int k = 0; k < SexedClassCount; ++k) {
        columns[k] = pairs[k].columns(run.facts.classCounts[k]);
        st.partial[k].add(columns[k]);
        if (writes.iterationLines && s.keepPartial[k])
            writePartialIterationLine(run.files.partial(k), w.iteration, columns[k]);
    }
    const WeightedValues weighted = weighPartialResults(columns, run.facts.pm, run.facts.pf);
    st.weighted.add(weighted);
    if (writes.iterationLines)
        writeGlobalIterationLine(run.files[SexedOutputFiles::Global], w.iteration, weighted);
}

}  // namespace

std::unique_ptr<ParentageData> newRunTable(const ParentageData& shape) {
    auto d = std::make_unique<ParentageData>();
    d->locusCount = shape.locusCount;
    d->locusNames = shape.locusNames;
    d->locusUsed = shape.locusUsed;
    d->alleleDigits = shape.alleleDigits;
    d->alleleLadder = shape.alleleLadder;
    d->unitDistances = shape.unitDistances;
    return d;
}

Status runLociSet(SexedRun& run, const LociSetWrites& writes, LociSetOutcome& outcome) {
    const SexedSimulationSettings& s = run.settings;
    outcome = LociSetOutcome{};
    outcome.statistics.classCounts = run.facts.classCounts;
    const int iterations = s.iterations;
    const int threads = effectiveThreadCount(s.threads);
    const int batch = std::max(1, 2 * threads);
    for (int first = 0; first < iterations; first += batch) {
        const int count = std::min(batch, iterations - first);
        std::vector<IterationWork> works(count);
        for (int j = 0; j < count; ++j) {
            works[j].iteration = first + j;
            if (Status st = produceIteration(run, writes, works[j]); !st) return st;
        }
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
        for (int j = 0; j < count; ++j) allocateIteration(run, works[j]);
        for (int j = 0; j < count; ++j) {
            mergeIteration(run, writes, works[j], outcome);
            if (s.progress) s.progress({run.lociSet, run.lociSetCount, works[j].iteration + 1, iterations});
        }
        if (first + count == iterations) {
            outcome.lastTable = std::move(works[count - 1].data);
            outcome.classEnd = works[count - 1].classEnd;
        }
    }
    outcome.statistics.decisions.finish();
    outcome.estimates = estimateCorrectness(outcome.statistics.decisions, run.facts.classCounts);
    return {};
}

}  // namespace kivra
