#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "input/records.h"
#include "simulation/allele_ladder.h"
#include "simulation/iteration_capacity.h"
#include "simulation/loci_sets.h"
#include "simulation/loci_subsets.h"
#include "simulation/nonsexed/nonsexed_drawing.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_mode.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/nonsexed/nonsexed_subset_writers.h"
#include "simulation/pseudo_offspring.h"
#include "simulation/simulation_tables.h"

namespace kivra::nonsexed {

Status NonSexedMode::loadSetup(const std::array<int, MaxLoci>& used, ParentageData& t) {
    t.locusCount = locusCount_;
    for (int l = 0; l < locusCount_; ++l) t.locusNames[l] = s_.locusNames[l];
    t.locusUsed = used;
    t.alleleDigits = digits_;
    TokenCache files;
    int slot = 0;
    std::vector<std::string> paths;
    paths.push_back(s_.parental ? s_.parentsFile : s_.pseudoCollectedSampleFile);
    if (s_.uncollectedEstimate != 0) paths.push_back(s_.uncollectedSampleFile);
    for (const std::string& path : paths) {
        RecordSource source;
        if (Status st = openRecordSource(path, true, source, files); !st) return st;
        if (Status st = appendRecords(t, source, RecordKind::Parental, slot); !st) return st;
    }
    t.parentEnd = t.femaleEnd = t.uncollectedEnd = t.offspringEnd = t.individualCount = slot;
    return {};
}

Status NonSexedMode::derive() {
    locusCount_ = static_cast<int>(s_.locusNames.size());
    if (Status st = checkIterationSizes(
            {s_.parental ? 0 : s_.pseudoCollectedEstimate, s_.uncollectedEstimate}, s_.offspringCount);
        !st)
        return st;
    TokenCache files;
    std::vector<RecordSource> sources;
    for (const std::string* path : {s_.parental ? &s_.parentsFile : &s_.pseudoCollectedSampleFile,
                                    s_.uncollectedEstimate != 0 ? &s_.uncollectedSampleFile : nullptr}) {
        if (!path) continue;
        RecordSource source;
        if (Status st = openRecordSource(*path, true, source, files); !st) return st;
        sources.push_back(source);
    }
    std::vector<const RecordSource*> order;
    for (const RecordSource& r : sources) order.push_back(&r);
    digits_ = runAlleleDigitCount(order, locusCount_);

    facts_.settings = &s_;
    double collected = 0, total = 0;
    if (s_.parental) {
        ParentageData parents;
        parents.locusCount = locusCount_;
        parents.locusUsed.fill(0);
        parents.alleleDigits = digits_;
        int slot = 0;
        RecordSource source = sources[0];
        if (Status st = appendRecords(parents, source, RecordKind::Parental, slot); !st) return st;
        facts_.collectedCount = slot;
        facts_.collectedParentsFile = s_.parentsFile;
        candidateParents_ = 0;
        for (int k = 0; k < slot; ++k)
            if (!parents.at(k).isSeparator()) ++candidateParents_;
        collected = slot;
        total = slot + s_.uncollectedEstimate;
        facts_.p = total != 0 ? collected / total : 0;
    } else {
        facts_.collectedCount = static_cast<int>(std::floor(s_.pseudoCollectedEstimate));
        facts_.collectedParentsFile = s_.paths.pseudoCollectedParents;
        collected = facts_.collectedCount;
        total = s_.pseudoCollectedEstimate + s_.uncollectedEstimate;
        facts_.p = total != 0 ? s_.pseudoCollectedEstimate / total : 0;
    }
    facts_.counts = pseudoOffspringClassCounts(s_.offspringCount, collected, s_.uncollectedEstimate, total);
    facts_.adjusted = adjustedClassCounts(facts_.counts, s_.offspringCount);
    facts_.lastCombinationOnly = s_.strategy == LociStrategy::CumulativeSequence;
    keep_[0] = s_.keepTwoCollected;
    keep_[1] = s_.keepOneCollected;
    keep_[2] = s_.keepNoCollected;
    return checkPools();
}

Status NonSexedMode::checkPools() const {
    const bool subsets = runsSubsets(s_.strategy);
    const int collected = s_.parental ? facts_.collectedCount : std::max(facts_.collectedCount, 2);
    int uncollected = 0;
    if (s_.uncollectedEstimate > 0) {
        const double size = subsets ? std::max(s_.uncollectedEstimate, 2.0) : s_.uncollectedEstimate;
        uncollected = static_cast<int>(std::ceil(size));
    }
    if (Status st =
            checkNonSexedPools(collected, uncollected, facts_.counts.cc, facts_.counts.cu, facts_.counts.uu);
        !st)
        return st;
    return checkIterationRecords(static_cast<long long>(collected) + uncollected + s_.offspringCount);
}

std::vector<UsedLocus> NonSexedMode::usedLoci(const std::array<int, MaxLoci>& used,
                                              const AlleleTable& ladder) const {
    std::vector<UsedLocus> loci;
    for (int l = 0; l < locusCount_; ++l)
        if (used[l] == 1) loci.push_back({s_.locusNames[l], unitDistanceOf(ladder[l])});
    return loci;
}

namespace {

// The paths of the files of the run, in the order of NonSexedFiles.
std::vector<std::string> filePaths(const NonSexedSimulationPaths& p) {
    return {p.globalResults,
            p.partialTwoCollected,
            p.partialOneCollected,
            p.partialNoCollected,
            p.summary,
            p.detailedSummary,
            p.service,
            p.matrices,
            p.sequenceResults,
            p.steppingError,
            p.confidence,
            p.summaryTable,
            p.subsetRanking,
            p.subsetSummary,
            p.pseudoCollectedParents,
            p.uncollectedParents,
            p.pseudoOffspring};
}

}  // namespace

// The tidy tables are part of every run's set of files: the subset tables of another strategy are
// created only to be dropped, so that those of an earlier run in the folder go.
void NonSexedMode::startTables() {
    tables_.start(&files_[NonSexedFiles::SummaryTable], &files_[NonSexedFiles::SubsetRanking],
                  &files_[NonSexedFiles::SubsetSummary]);
}

LociSet NonSexedMode::setupLoci() const {
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    LociSet setup;
    for (int l = 0; l < locusCount_; ++l)
        setup.used[l] = sequence || s_.loci.allLoci || s_.loci.lociChecked[l] ? 1 : 0;
    return setup;
}

// The drawing's inputs and the ladder every iteration of a choice or a sequence uses, built from the
// files the run draws from.
Status NonSexedMode::prepareFixedLadder(const LociSet& setup, ParentageData& table) {
    if (Status st = drawing_->prepare(setup); !st) return st;
    if (Status st = loadSetup(setup.used, table); !st) return st;
    if (Status st = countCatalogue(table, 0, table.individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    if (Status st = buildSetUpLadder(table, inputCatalogue_); !st) return st;
    ladder_ = table.alleleLadder;
    drawing_->setLadder(ladder_);
    return {};
}

NonSexedMode::NonSexedMode(const NonSexedSimulationSettings& s)
    : s_(s),
      pipeline_(pipelineSettingsOf(s, static_cast<int>(s.locusNames.size()))),
      files_(filePaths(s.paths)),
      tables_(s.strategy, s.criterion, s.startSize, s.iterations) {}

// The setup chain refuses these; a caller that skips it gets a message, not an endless run.
Status NonSexedMode::checkLoci() const {
    if (s_.iterations < 1) return Status::error("Number of iterations must be at least 1");
    if (s_.locusNames.empty() || s_.locusNames.size() > static_cast<std::size_t>(MaxLoci))
        return Status::error("A simulation needs 1 to 50 loci");
    return {};
}

Status NonSexedMode::prepareRun() {
    if (Status st = checkLoci(); !st) return st;
    if (Status st = derive(); !st) return st;
    drawing_ = std::make_unique<NonSexedDrawing>(s_, digits_, facts_.counts, facts_.collectedCount);
    return {};
}

Status NonSexedMode::startRun(bool& steppingError) {
    Status status = runsSubsets(s_.strategy) ? startSubsets() : startChoiceOrSequence();
    steppingError = stepping_;
    return status;
}

Status NonSexedMode::startChoiceOrSequence() {
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    const LociSet setup = setupLoci();
    // The stepping check runs on the records the ladder is built from.
    setupTable_ = std::make_unique<ParentageData>();
    ParentageData& table = *setupTable_;
    if (Status st = prepareFixedLadder(setup, table); !st) return st;

    startTables();
    for (int c = 0; c < OriginClassCount; ++c) files_[NonSexedFiles::Partial0 + c];
    files_[NonSexedFiles::Global];
    files_[NonSexedFiles::Detailed];
    files_[NonSexedFiles::Service];
    files_[NonSexedFiles::Matrices];
    const std::vector<UsedLocus> loci = usedLoci(setup.used, ladder_);
    writeGlobalResultsHeader(files_[NonSexedFiles::Global], facts_, loci);
    for (int c = 0; c < OriginClassCount; ++c)
        if (keep_[c])
            writePartialResultsHeader(files_[NonSexedFiles::Partial0 + c], facts_,
                                      static_cast<OriginClass>(c));
    writeDetailedSummaryHeader(files_[NonSexedFiles::Detailed], facts_, loci);
    files_[NonSexedFiles::Summary];
    if (s_.writeServiceFile)
        writeServiceHeader(files_[NonSexedFiles::Service], inputCatalogue_.alleleValues, ladder_,
                           locusCount_);
    if (s_.keepMatrices) files_[NonSexedFiles::Matrices];
    if (sequence) writeSequenceHeader(files_[NonSexedFiles::Sequence], facts_);

    checkStepping(table, inputCatalogue_.alleleValues, files_[NonSexedFiles::SteppingError]);
    stepping_ = table.steppingError;
    return {};
}

Status NonSexedMode::startSubsets() {
    startTables();
    writeSubsetGlobalHeader(files_[NonSexedFiles::Global], facts_);
    writeSubsetSummaryHeader(files_[NonSexedFiles::Summary], facts_);

    LociSet all;
    for (int l = 0; l < locusCount_; ++l) all.used[l] = 1;
    if (Status st = drawing_->prepare(all); !st) return st;
    auto table = std::make_unique<ParentageData>();
    if (Status st = loadSetup(all.used, *table); !st) return st;
    if (Status st = countCatalogue(*table, 0, table->individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    checkStepping(*table, inputCatalogue_.alleleValues, files_[NonSexedFiles::SteppingError]);
    stepping_ = table->steppingError;
    return {};
}

}  // namespace kivra::nonsexed
