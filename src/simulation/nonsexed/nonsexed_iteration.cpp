#include "simulation/nonsexed/nonsexed_iteration.h"

#include <sstream>

#include "allocation/allocation_passes.h"
#include "model/text_writer.h"

namespace kivra {

IterationResult allocateIteration(IterationJob& job, int maxOffsetTolerance, int tokenLength, bool traces,
                                  int threads) {
    ParentageData& t = *job.table;
    PairLayout layout = simulationLayout(t, false, t.uncollectedEnd, t.offspringEnd);
    layout.trackRunnerUp = layout.scoreParents = job.scoresParents;
    IterationResult result;
    TextWriter matricesOut(result.allocationMatrices);
    if (job.printMatrices) matricesOut.text("PSEUDO-OFFSPRING ALLOCATION").endl(2);
    allocateTwoPasses(t, layout, t.alleleLadder, job.printMatrices ? &matricesOut : nullptr, threads);

    const std::vector<OffspringEvaluation> evaluations =
        traces ? evaluateOffspringInto(t, layout, maxOffsetTolerance, tokenLength, ParentLabels::Parents,
                                       threads, result.traces)
               : evaluateOffspring(t, layout, maxOffsetTolerance, tokenLength, ParentLabels::Parents, threads,
                                   false);
    result.allocations.reserve(evaluations.size());
    result.evidence.reserve(evaluations.size());
    for (std::size_t k = 0; k < evaluations.size(); ++k) {
        const Individual& o = t.at(layout.offspringBegin + static_cast<int>(k));
        ScoredAllocation a;
        a.candidateCount = o.candidateCount;
        a.allocated1 = o.candidatePairs[0];
        a.allocated2 = o.candidatePairs[1];
        a.true1 = o.trueParent1;
        a.true2 = o.trueParent2;
        a.exceeded1 = evaluations[k].evaluation.exceeded1;
        a.exceeded2 = evaluations[k].evaluation.exceeded2;
        result.allocations.push_back(a);
        result.evidence.push_back(allocationEvidence(t, o, evaluations[k].offsets, false));
    }
    return result;
}

IterationValues scoreIteration(const IterationResult& result, const ClassCounts& counts, double p) {
    DecisionCounters decisions{};
    std::array<PairOutcomes, OriginClassCount> pairs{};
    const int ends[OriginClassCount] = {counts.cc, counts.cc + counts.cu, counts.total()};
    int originClass = 0;
    for (int k = 0; k < static_cast<int>(result.allocations.size()); ++k) {
        while (originClass < OriginClassCount - 1 && k >= ends[originClass]) ++originClass;
        const auto c = static_cast<OriginClass>(originClass);
        scoreDecision(decisions, c, result.allocations[k]);
        countPairOutcome(pairs[originClass], c, result.allocations[k]);
    }
    return iterationValues(decisions, pairs, counts, p);
}

}  // namespace kivra
