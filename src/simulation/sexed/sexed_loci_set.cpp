#include <algorithm>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_engine.h"
#include "allocation/allocation_passes.h"
#include "allocation/transmission_matrices.h"
#include "model/parallel_tasks.h"
#include "simulation/allele_ladder.h"
#include "simulation/pseudo_offspring.h"
#include "simulation/sexed/sexed_detailed_writer.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_iteration.h"
#include "simulation/sexed/sexed_parameter_writers.h"
#include "simulation/sexed/sexed_pool.h"
#include "simulation/sexed/sexed_producers.h"
#include "simulation/sexed/sexed_run.h"

namespace kivra {
namespace {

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
void mergeIteration(SexedRun& run, const LociSetWrites& writes, SexedIterationWork& w,
                    LociSetOutcome& outcome) {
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
    for (auto& [id, text] : w.generated) run.files.replace(id, std::move(text));
    const int begin = w.poolEnd;
    for (int k = 0, o = begin; k < SexedClassCount; ++k) {
        for (; o < w.classEnd[k]; ++o) {
            const SexedAllocation& a = w.allocations[o - begin];
            counts.score(static_cast<SexedClass>(k), a);
            pairs[k].add(a);
        }
    }
    if (writes.calibrates)
        for (std::size_t k = 0; k < w.allocations.size() && k < w.evidence.size(); ++k) {
            const SexedAllocation& a = w.allocations[k];
            const bool paired = a.candidateCount > 0;
            outcome.calibration.add(w.evidence[k], {paired && a.maleAllocated, paired && a.femaleAllocated},
                                    {a.male == a.trueMale, a.female == a.trueFemale});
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

// The iterations of the loci set taken from the exchange, in order, in place of production and
// allocation: job = (loci set - 1) x iterations + iteration.
Status mergeExchanged(SexedRun& run, const LociSetWrites& writes, LociSetOutcome& outcome) {
    const SexedSimulationSettings& s = run.settings;
    const std::uint64_t first = JobNumbering(s.iterations).job(run.lociSet - 1, 0);
    for (int j = 0; j < s.iterations; ++j) {
        if (cancelRequested(s.cancel)) return Status::error(CancelledMessage);
        SexedIterationWork w;
        w.iteration = j;
        if (j == 0) w.data = newRunTable(run.shape);
        std::string payload;
        if (Status st = s.exchange->take(first + j, payload); !st) return st;
        bool catalogues = false;
        if (Status st = decodeSexedPayload(payload, first + j, run.shape.locusCount, w,
                                           outcome.offspringCatalogue, outcome.tableCatalogue, catalogues);
            !st)
            return st;
        if (j == s.iterations - 1 && s.keepTransmission && !catalogues)
            return Status::error("The result of iteration job " + std::to_string(first + j) +
                                 " sent by a worker lacks its allele counts");
        mergeIteration(run, writes, w, outcome);
        if (s.progress) s.progress({run.lociSet, run.lociSetCount, j + 1, s.iterations});
    }
    return {};
}

}  // namespace

void useLociSet(ParentageData& shape, const LociSet& set, LociStrategy strategy) {
    if (strategy == LociStrategy::YourChoice) return;
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = set.used[l];
    if (runsSubsets(strategy)) shape.unitDistances.fill(0);
}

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
    if (s.exchange) {
        if (Status st = mergeExchanged(run, writes, outcome); !st) return st;
        outcome.statistics.decisions.finish();
        outcome.estimates = estimateCorrectness(outcome.statistics.decisions, run.facts.classCounts);
        return {};
    }
    const int threads = effectiveThreadCount(s.threads);
    const int batch = std::max(1, 2 * threads);
    for (int first = 0; first < iterations; first += batch) {
        if (cancelRequested(s.cancel)) return Status::error(CancelledMessage);
        const int count = std::min(batch, iterations - first);
        std::vector<SexedIterationWork> works(count);
        for (int j = 0; j < count; ++j) {
            works[j].iteration = first + j;
            if (Status st = produceIteration(run, writes, works[j]); !st) return st;
        }
        if (Status st = parallelLoop(threads, count, 1, [&](int j) { allocateIteration(run, works[j]); });
            !st)
            return st;
        for (int j = 0; j < count; ++j) {
            mergeIteration(run, writes, works[j], outcome);
            if (s.progress) s.progress({run.lociSet, run.lociSetCount, works[j].iteration + 1, iterations});
        }
        if (first + count == iterations && s.keepTransmission)
            countLastIteration(*works[count - 1].data, works[count - 1].classEnd, outcome.offspringCatalogue,
                               outcome.tableCatalogue);
    }
    outcome.statistics.decisions.finish();
    outcome.estimates = estimateCorrectness(outcome.statistics.decisions, run.facts.classCounts);
    return {};
}

}  // namespace kivra
