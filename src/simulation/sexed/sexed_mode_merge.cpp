#include "simulation/sexed/sexed_detailed_writer.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_mode.h"
#include "simulation/sexed/sexed_parameter_writers.h"

namespace kivra {

void SexedMode::writeChosenLociHeaders(const ParentageData& first) {
    TextWriter& detailed = run_.files[SexedOutputFiles::Detailed];
    writeParameterBlock(detailed, s_, run_.facts, ParameterFile::Detailed, false);
    writeUsedLociWithUnits(detailed, first, true);
    writeClassDistribution(detailed, run_.facts, ParameterFile::Detailed);
    writeDetailedLegend(detailed);
    TextWriter& summary = run_.files[SexedOutputFiles::Summary];
    writeParameterBlock(summary, s_, run_.facts, ParameterFile::Summary, false);
    writeUsedLociWithUnits(summary, first, false);
    writeClassDistribution(summary, run_.facts, ParameterFile::Summary);
}

// Scores one iteration and writes what it gives, in iteration order.
void SexedMode::mergeIteration(SexedIterationWork& w) {
    const LociSetWrites& writes = setWrites_;
    SexedLociSetStatistics& st = outcome_.statistics;
    if (writes.chosenLociHeaders && w.iteration == 0) writeChosenLociHeaders(*w.data);
    if (!w.productionMatrices.empty() || !w.allocationMatrices.empty())
        run_.files[SexedOutputFiles::Matrices].text(w.productionMatrices).text(w.allocationMatrices);
    if (!w.service.empty()) run_.files[SexedOutputFiles::Service].text(w.service);

    SexedDecisionCounts counts;
    std::array<PairOutcomeCounter, SexedClassCount> pairs{
        PairOutcomeCounter(SexedClass::MCxFC), PairOutcomeCounter(SexedClass::MCxFU),
        PairOutcomeCounter(SexedClass::MUxFC), PairOutcomeCounter(SexedClass::MUxFU)};
    for (auto& [id, text] : w.generated) run_.files.replace(id, std::move(text));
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
            outcome_.calibration.add(w.evidence[k], {paired && a.maleAllocated, paired && a.femaleAllocated},
                                     {a.male == a.trueMale, a.female == a.trueFemale});
        }
    counts.sumDecisionTypes();
    st.decisions.store(counts, run_.facts.classCounts);
    if (writes.detailedBlocks)
        writeDetailedIteration(run_.files[SexedOutputFiles::Detailed], w.iteration, st.decisions, run_.facts);
    std::array<PairColumns, SexedClassCount> columns;
    for (int k = 0; k < SexedClassCount; ++k) {
        columns[k] = pairs[k].columns(run_.facts.classCounts[k]);
        st.partial[k].add(columns[k]);
        if (writes.iterationLines && s_.keepPartial[k])
            writePartialIterationLine(run_.files.partial(k), w.iteration, columns[k]);
    }
    const WeightedValues weighted = weighPartialResults(columns, run_.facts.pm, run_.facts.pf);
    st.weighted.add(weighted);
    if (writes.iterationLines)
        writeGlobalIterationLine(run_.files[SexedOutputFiles::Global], w.iteration, weighted);
}

}  // namespace kivra
