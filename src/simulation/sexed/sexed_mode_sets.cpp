#include "alleles/catalogue.h"
#include "allocation/loci_choice.h"
#include "simulation/loci_subsets.h"
#include "simulation/sexed/sexed_figures.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_mode.h"
#include "simulation/sexed/sexed_sequence_writer.h"
#include "simulation/sexed/sexed_summary_writer.h"

namespace kivra {

// What the set writes while its iterations are merged: the sets that the files describe iteration by
// iteration, the confidence in named parents over every locus; the loci of the set in the files.
void SexedMode::startSet(const IterationPlace& place) {
    const LociSet& set = place.set;
    setWrites_ = LociSetWrites{};
    setWrites_.iterationLines = setWrites_.detailedBlocks = place.role.describesIterations;
    setWrites_.calibrates = place.role.allLoci;
    setWrites_.chosenLociHeaders = shape_ == Shape::ChosenLoci;
    if (shape_ == Shape::Cumulative)
        writeSequenceStepLine(run_.files[SexedOutputFiles::Sequence], mergeShape_, s_.loci, set.size);
    if (shape_ == Shape::Subsets && place.sizeStarts) writeSizeBanners(set.size);
    useLociSet(mergeShape_, set, s_.strategy);
    if (shape_ == Shape::Subsets) writeSubsetLines();
    outcome_ = LociSetOutcome{};
    outcome_.statistics.classCounts = run_.facts.classCounts;
}

Status SexedMode::decode(std::string_view payload, std::uint64_t job, const IterationPlace& place,
                         IterationPtr& iteration) {
    auto it = std::make_unique<SexedIteration>();
    SexedIterationWork& w = it->work;
    w.iteration = place.iteration;
    it->last = place.last;
    if (place.first) w.data = newRunTable(mergeShape_);
    it->counts = std::make_unique<SexedCatalogues>();
    if (Status st = decodeSexedPayload(payload, job, mergeShape_.locusCount, w, it->counts->offspring,
                                       it->counts->table, it->catalogues);
        !st)
        return st;
    if (place.last && s_.keepTransmission && !it->catalogues)
        return Status::error("The result of iteration job " + std::to_string(job) +
                             " sent by a worker lacks its allele counts");
    iteration = std::move(it);
    return {};
}

void SexedMode::merge(const IterationPlace&, ModeIteration& iteration) {
    mergeIteration(static_cast<SexedIteration&>(iteration).work);
}

// The figures of the set: a row of the sequence table, the rows of a subset, the results of the sets
// the files describe, the critical values of the confidence levels over every locus, the tidy tables.
bool SexedMode::endSet(const IterationPlace& place, ModeIteration& last) {
    auto& it = static_cast<SexedIteration&>(last);
    outcome_.statistics.decisions.finish();
    outcome_.estimates = estimateCorrectness(outcome_.statistics.decisions, run_.facts.classCounts);
    if (it.catalogues) {
        outcome_.offspringCatalogue = std::move(it.counts->offspring);
        outcome_.tableCatalogue = std::move(it.counts->table);
    }
    if (shape_ == Shape::Cumulative)
        sequenceRows_.push_back(sequenceRow(outcome_.statistics.decisions, outcome_.estimates));
    if (shape_ == Shape::Subsets) {
        writeSubsetsSummaryRows(run_.files[SexedOutputFiles::Summary], outcome_.statistics.decisions,
                                outcome_.estimates);
        writeLociSetSummaries();
    }
    if (place.role.describesIterations) writeRunResults();
    if (place.role.allLoci) writeConfidence();
    addFigures(usedLocusCount(), shape_ == Shape::Cumulative ? sequenceLoci(place.set.size) : usedLoci());
    return shape_ == Shape::Subsets && endSubset();
}

// The allele counts of the subset's last iteration; whether it reaches the minimal subsets' criterion.
bool SexedMode::endSubset() {
    if (s_.keepTransmission) {
        TextWriter& matrices = run_.files[SexedOutputFiles::Matrices];
        matrices.endl();
        reportCatalogue(matrices, mergeShape_, outcome_.tableCatalogue, AllocationCatalogueTitle);
        matrices.endl(2);
    }
    return s_.strategy == LociStrategy::MinimalSubsets &&
           criterionReached(outcome_.statistics.decisions.global[GlobalDecisionRows].mean, s_.criterion);
}

void SexedMode::writeCriterionReached(int size) {
    writeSubsetsSuccessLine(run_.files[SexedOutputFiles::Summary], s_.criterion, size);
}

// The banner of a new size of subsets in the global, kept partial, matrices and summary files.
void SexedMode::writeSizeBanners(int size) {
    writeGlobalSizeBanner(run_.files[SexedOutputFiles::Global], size);
    for (int c = 0; c < SexedClassCount; ++c)
        if (s_.keepPartial[c]) writePartialSizeBanner(run_.files.partial(c), size);
    if (s_.keepTransmission) writeMatricesSizeBanner(run_.files[SexedOutputFiles::Matrices], size);
    writeSubsetsSummarySizeBanner(run_.files[SexedOutputFiles::Summary], size);
}

// The loci of the subset in use, in every file that lists them.
void SexedMode::writeSubsetLines() {
    writeSubsetChoiceLine(run_.files[SexedOutputFiles::Global], mergeShape_);
    writeSubsetsSummaryChoiceLine(run_.files[SexedOutputFiles::Summary], mergeShape_);
    for (int c = 0; c < SexedClassCount; ++c)
        if (s_.keepPartial[c]) writeSubsetChoiceLine(run_.files.partial(c), mergeShape_);
    if (s_.keepTransmission) writeSubsetChoiceLine(run_.files[SexedOutputFiles::Matrices], mergeShape_);
}

void SexedMode::writeLociSetSummaries() {
    for (int k = 0; k < SexedClassCount; ++k)
        if (s_.keepPartial[k])
            writePartialSummaryRows(run_.files.partial(k), static_cast<SexedClass>(k),
                                    outcome_.statistics.partial[k]);
    writeGlobalSummaryRows(run_.files[SexedOutputFiles::Global], outcome_.statistics.weighted);
}

// The results of a run over one loci set (or of the last step of a cumulative run).
void SexedMode::writeRunResults() {
    writeSummaryResults(run_.files[SexedOutputFiles::Summary], outcome_.statistics.decisions,
                        outcome_.estimates, run_.facts);
    writeLociSetSummaries();
    if (!s_.keepTransmission) return;
    TextWriter& out = run_.files[SexedOutputFiles::Matrices];
    reportCatalogue(out, mergeShape_, run_.inputCatalogue, InputCatalogueTitle);
    out.endl(2);
    reportCatalogue(out, mergeShape_, outcome_.offspringCatalogue, OffspringCatalogueTitle);
}

// The critical values of the confidence levels, from the full set of loci.
void SexedMode::writeConfidence() {
    ConfidenceTable t;
    t.sexed = true;
    for (int l = 0; l < mergeShape_.locusCount; ++l)
        if (mergeShape_.locusUsed[l] == 1) t.loci.push_back(mergeShape_.locusNames[l]);
    t.tolerance = s_.maxOffsetTolerance;
    t.parental = run_.parental;
    t.collected = run_.parental ? run_.candidateParents
                                : std::array<double, 2>{s_.estCollectedMales, s_.estCollectedFemales};
    t.errorRate = 1.0 - s_.pFocal;
    t.errorLoci = outcome_.calibration.errorLoci();
    t.definedLoci = outcome_.calibration.definedLoci();
    t.rows = outcome_.calibration.rows();
    run_.files[SexedOutputFiles::Confidence].text(confidenceTableText(t));
    confidenceWritten_ = true;
}

// The figures of the loci set just merged for the tidy tables.
void SexedMode::addFigures(int size, std::string loci) {
    tables_.add(sexedFigures(outcome_.statistics.decisions, outcome_.estimates,
                             outcome_.statistics.classCounts, size, std::move(loci)));
}

std::string SexedMode::usedLoci() const {
    return joinedLoci(s_.locusNames, mergeShape_.locusUsed.data(), mergeShape_.locusCount);
}

int SexedMode::usedLocusCount() const {
    int count = 0;
    for (int l = 0; l < mergeShape_.locusCount; ++l) count += mergeShape_.locusUsed[l] == 1 ? 1 : 0;
    return count;
}

// The loci of a sequence step in sequence order, joined by "+".
std::string SexedMode::sequenceLoci(int step) const {
    std::string loci;
    for (int position = 1; position <= step; ++position)
        for (int l = 0; l < mergeShape_.locusCount; ++l)
            if (s_.loci.sequenceIndices[l] == position) loci += (loci.empty() ? "" : "+") + s_.locusNames[l];
    return loci;
}

}  // namespace kivra
