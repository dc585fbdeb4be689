#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "alleles/catalogue.h"
#include "simulation/confidence_calibration.h"
#include "simulation/loci_sets.h"
#include "simulation/nonsexed/nonsexed_figures.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_mode.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/nonsexed/nonsexed_subset_writers.h"
#include "simulation/simulation_tables.h"

namespace kivra::nonsexed {

// A new size of subsets starts with its banner in the results, matrices and summary files.
void NonSexedMode::startSet(const IterationPlace& place) {
    if (!runsSubsets(s_.strategy) || !place.sizeStarts) return;
    const int size = place.set.size;
    writeSizeBanner(files_[NonSexedFiles::Global], BannerFile::Results, size);
    for (int c = 0; c < OriginClassCount; ++c)
        if (keep_[c]) writeSizeBanner(files_[NonSexedFiles::Partial0 + c], BannerFile::Results, size);
    if (s_.keepMatrices) writeSizeBanner(files_[NonSexedFiles::Matrices], BannerFile::Matrices, size);
    writeSizeBanner(files_[NonSexedFiles::Summary], BannerFile::Summary, size);
}

void NonSexedMode::merge(const IterationPlace& place, ModeIteration& iteration) {
    auto& it = static_cast<NonSexedIteration&>(iteration);
    const IterationJob& job = it.job;
    const IterationResult& r = it.result;
    const LociSet& set = place.set;
    if (job.firstOfSet) startSetLoci(job, set);
    if (job.printMatrices)
        files_[NonSexedFiles::Matrices].text(job.productionMatrices).text(r.allocationMatrices);
    // Subsets make the service file with its first trace: a run without pseudo-offspring has none.
    if (s_.writeServiceFile && !r.traces.empty()) files_[NonSexedFiles::Service].text(r.traces);

    const IterationValues v = scoreIteration(r, facts_.counts, facts_.p);
    iterations_.push_back(v);
    if (place.role.allLoci) {
        if (job.firstOfSet) calibration_ = ConfidenceCalibration(false);
        calibrate(r);
    }
    const int number = job.iteration + 1;
    if (place.role.describesIterations) {
        writeGlobalResultsIteration(files_[NonSexedFiles::Global], number, v.globalPairs);
        for (int c = 0; c < OriginClassCount; ++c)
            if (keep_[c])
                writePartialResultsIteration(files_[NonSexedFiles::Partial0 + c], number,
                                             static_cast<OriginClass>(c), v.pairs[c]);
        writeDetailedSummaryIteration(files_[NonSexedFiles::Detailed], number, facts_.counts, v);
    }
    if (job.lastOfSet) {  // the only iterations whose texts are made
        lastPseudoCollected_ = job.pseudoCollectedText;
        lastUncollected_ = job.uncollectedText;
        lastPseudoOffspring_ = job.pseudoOffspringText;
    }
    iterated_ = true;
}

// The first iteration of a set: its loci, and for subsets the loci line of the set; for a sequence the
// loci of the step.
void NonSexedMode::startSetLoci(const IterationJob& job, const LociSet& set) {
    iterations_.clear();
    setLoci_ = usedLoci(set.used, job.table->alleleLadder);
    if (runsSubsets(s_.strategy)) {
        writeChoiceOfLociLine(files_[NonSexedFiles::Global], setLoci_);
        for (int c = 0; c < OriginClassCount; ++c)
            if (keep_[c]) writeChoiceOfLociLine(files_[NonSexedFiles::Partial0 + c], setLoci_);
        if (s_.keepMatrices) writeChoiceOfLociLine(files_[NonSexedFiles::Matrices], setLoci_);
        writeSummaryChoiceOfLoci(files_[NonSexedFiles::Summary], setLoci_);
    }
    if (s_.strategy == LociStrategy::CumulativeSequence) {
        std::vector<UsedLocus> ordered;
        for (int position = 1; position <= set.size; ++position)
            for (int l = 0; l < locusCount_; ++l)
                if (s_.loci.sequenceIndices[l] == position) ordered.push_back({s_.locusNames[l], 0});
        writeSequenceStep(files_[NonSexedFiles::Sequence], set.size, ordered);
    }
}

// The evidence of every named parent of the iteration, with whether the parent was right.
void NonSexedMode::calibrate(const IterationResult& r) {
    for (std::size_t k = 0; k < r.allocations.size() && k < r.evidence.size(); ++k) {
        const ScoredAllocation& a = r.allocations[k];
        const bool paired = a.candidateCount > 0;
        const int members[2] = {a.allocated1, a.allocated2};
        std::array<bool, 2> right{};
        for (int m = 0; m < 2; ++m) right[m] = members[m] == a.true1 || members[m] == a.true2;
        calibration_.add(r.evidence[k], {paired && !a.exceeded1, paired && !a.exceeded2}, right);
    }
}

// The last iteration of a set: the figures of the set in the results, summary, sequence, confidence
// and tidy tables; minimal subsets learn whether the size reached the criterion.
bool NonSexedMode::endSet(const IterationPlace& place, ModeIteration& last) {
    const IterationJob& job = static_cast<NonSexedIteration&>(last).job;
    const LociSet& set = place.set;
    bool reached = false;
    const bool subsets = runsSubsets(s_.strategy);
    const bool described = place.role.describesIterations;
    static const IterationJob::Catalogues none{};
    const IterationJob::Catalogues& catalogues = job.catalogues ? *job.catalogues : none;
    lastOffspringCatalogue_ = catalogues.offspring;
    const DecisionSummary decisions = summarizeDecisions(iterations_, facts_.counts);
    const PairSummary pairs = summarizePairOutcomes(iterations_);
    if (subsets || described) {
        for (int c = 0; c < OriginClassCount; ++c)
            if (keep_[c])
                writePartialResultsEnd(files_[NonSexedFiles::Partial0 + c], static_cast<OriginClass>(c),
                                       pairs);
        writeGlobalResultsEnd(files_[NonSexedFiles::Global], pairs);
    }
    if (subsets) {
        writeSubsetSummaryRows(files_[NonSexedFiles::Summary], decisions);
        if (s_.keepMatrices)
            reportCatalogue(files_[NonSexedFiles::Matrices], *job.table, catalogues.table,
                            AllocationCatalogueTitle);
        reached = s_.strategy == LociStrategy::MinimalSubsets &&
                  criterionReached(decisions.anyCorrect, s_.criterion);
    } else if (described) {
        writeSummary(files_[NonSexedFiles::Summary], facts_, setLoci_, iterations_, decisions);
    }
    if (s_.strategy == LociStrategy::CumulativeSequence) sequenceRows_.push_back(sequenceRow(decisions));
    if (place.role.allLoci) writeConfidence(set);
    const int lociInSet =
        static_cast<int>(std::count_if(set.used.begin(), set.used.end(), [](int u) { return u != 0; }));
    tables_.add(nonSexedFigures(iterations_, facts_.counts, decisions, lociInSet, setLociNames(set)));
    return reached;
}

void NonSexedMode::writeCriterionReached(int size) {
    writeSuccessLine(files_[NonSexedFiles::Summary], s_.criterion, size);
}

void NonSexedMode::writeConfidence(const LociSet& set) {
    ConfidenceTable t;
    for (int l = 0; l < locusCount_; ++l)
        if (set.used[l] == 1) t.loci.push_back(s_.locusNames[l]);
    t.tolerance = s_.maxOffsetTolerance;
    t.parental = s_.parental;
    const double collected = s_.parental ? candidateParents_ : s_.pseudoCollectedEstimate;
    t.collected = {collected, collected};
    t.errorRate = 1.0 - s_.pFocal;
    t.errorLoci = calibration_.errorLoci();
    t.definedLoci = calibration_.definedLoci();
    t.rows = calibration_.rows();
    files_[NonSexedFiles::Confidence].text(confidenceTableText(t));
    confidenceWritten_ = true;
}

}  // namespace kivra::nonsexed
