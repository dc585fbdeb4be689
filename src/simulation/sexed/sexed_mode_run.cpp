#include <algorithm>

#include "model/run_messages.h"
#include "simulation/sexed/sexed_global_writers.h"
#include "simulation/sexed/sexed_mode.h"
#include "simulation/sexed/sexed_parameter_writers.h"
#include "simulation/sexed/sexed_sequence_writer.h"
#include "simulation/sexed/sexed_summary_writer.h"

namespace kivra {
namespace {

SexedMode::Shape shapeOf(LociStrategy strategy) {
    if (runsSubsets(strategy)) return SexedMode::Shape::Subsets;
    if (strategy == LociStrategy::CumulativeSequence) return SexedMode::Shape::Cumulative;
    return SexedMode::Shape::ChosenLoci;
}

}  // namespace

SexedMode::SexedMode(const SexedSimulationSettings& settings)
    : s_(settings),
      pipeline_(
          pipelineSettingsOf(settings, std::min(static_cast<int>(settings.locusNames.size()), MaxLoci))),
      shape_(shapeOf(settings.strategy)),
      run_(settings),
      tables_(settings.strategy, settings.criterion, settings.startSize, settings.iterations) {
    // Every step of a cumulative sequence runs on the ladder of the set-up.
    drawWrites_.rebuildLadder = shape_ != Shape::Cumulative;
}

Status SexedMode::prepareRun() {
    return prepareSexedRun(run_);
}

Status SexedMode::startRun(bool& steppingError) {
    Status status;
    switch (shape_) {
        case Shape::ChosenLoci:
            status = startChosenLoci(steppingError);
            break;
        case Shape::Cumulative:
            status = startCumulative(steppingError);
            break;
        case Shape::Subsets:
            status = startSubsets(steppingError);
            break;
    }
    // The loci the merge follows from here on, apart from those the drawing is at.
    const ParentageData& shape = run_.shape;
    mergeShape_.locusCount = shape.locusCount;
    mergeShape_.locusNames = shape.locusNames;
    mergeShape_.locusUsed = shape.locusUsed;
    mergeShape_.alleleDigits = shape.alleleDigits;
    mergeShape_.alleleLadder = shape.alleleLadder;
    mergeShape_.unitDistances = shape.unitDistances;
    return status;
}

void SexedMode::startTables(bool subsets) {
    tables_.start(&run_.files[SexedOutputFiles::SummaryTable],
                  subsets ? &run_.files[SexedOutputFiles::SubsetRanking] : nullptr,
                  subsets ? &run_.files[SexedOutputFiles::SubsetSummary] : nullptr);
}

Status SexedMode::startChosenLoci(bool& steppingError) {
    SexedOutputFiles& files = run_.files;
    startTables(false);
    writeGlobalHeader(files[SexedOutputFiles::Global], s_, run_.facts, run_.shape, false);
    for (int k = 0; k < SexedClassCount; ++k)
        if (s_.keepPartial[k]) writePartialHeader(files.partial(k), static_cast<SexedClass>(k), false);
    files.create(SexedOutputFiles::Detailed);
    files.create(SexedOutputFiles::Summary);
    if (s_.writeServiceFile) files.create(SexedOutputFiles::Service);
    if (s_.keepTransmission) files.create(SexedOutputFiles::Matrices);
    if (Status st = steppingSetUp(run_); !st) return st;
    steppingError = run_.shape.steppingError;
    return {};
}

Status SexedMode::startCumulative(bool& steppingError) {
    SexedOutputFiles& files = run_.files;
    ParentageData& shape = run_.shape;
    startTables(false);
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 1;
    if (s_.writeServiceFile) files.create(SexedOutputFiles::Service);
    if (Status st = steppingSetUp(run_); !st) return st;
    steppingError = shape.steppingError;
    if (steppingError) return {};
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 0;
    writeGlobalHeader(files[SexedOutputFiles::Global], s_, run_.facts, shape, true);
    for (int k = 0; k < SexedClassCount; ++k)
        if (s_.keepPartial[k]) writePartialHeader(files.partial(k), static_cast<SexedClass>(k), true);
    if (s_.keepTransmission) files.create(SexedOutputFiles::Matrices);
    for (auto id : {SexedOutputFiles::Detailed, SexedOutputFiles::Summary}) {
        TextWriter& out = files[id];
        writeParameterBlock(
            out, s_, run_.facts,
            id == SexedOutputFiles::Detailed ? ParameterFile::Detailed : ParameterFile::Summary, true);
        writeAllLociJoined(out, shape);
    }
    writeSequenceHeader(files[SexedOutputFiles::Sequence], s_, run_.facts);
    return {};
}

Status SexedMode::startSubsets(bool& steppingError) {
    ParentageData& shape = run_.shape;
    const bool minimal = s_.strategy == LociStrategy::MinimalSubsets;
    startTables(true);
    writeGlobalSubsetsHeader(run_.files[SexedOutputFiles::Global], s_, run_.facts);
    TextWriter& summary = run_.files[SexedOutputFiles::Summary];
    writeParameterBlock(summary, s_, run_.facts, ParameterFile::SubsetsSummary, false);
    writeSubsetsSummaryLoci(summary, shape, minimal);
    writeClassDistribution(summary, run_.facts, ParameterFile::SubsetsSummary);
    writeSubsetsSummaryDefinitions(summary, minimal, s_.criterion);

    for (int l = 0; l < MaxLoci; ++l) shape.locusUsed[l] = 1;
    if (Status st = steppingSetUp(run_); !st) return st;
    for (int l = 0; l < MaxLoci; ++l) shape.locusUsed[l] = 0;
    steppingError = shape.steppingError;
    return {};
}

void SexedMode::endRun() {
    if (shape_ == Shape::Cumulative)
        writeSequenceTable(run_.files[SexedOutputFiles::Sequence], sequenceRows_);
}

Status SexedMode::commit(RunEnd end) {
    return end == RunEnd::SteppingError ? commitSteppingError() : commitCompleted();
}

SimulationOutcome SexedMode::completed() {
    return {RunResult::Completed, CompletedMessage, tables_.answer()};
}

Status SexedMode::committed(std::vector<SexedOutputFiles::Id> dropped) {
    // A run that gives no critical values removes those of an earlier run.
    if (!confidenceWritten_) dropped.push_back(SexedOutputFiles::Confidence);
    return run_.files.commit(dropped, s_.companions, s_.record, s_.seed, s_.paths.runRecord);
}

// Every result file of a run ended by a stepping error goes, except the stepping error file.
// Subsets runs start by removing every file of the run, the generated ones included.
Status SexedMode::commitSteppingError() {
    std::vector<SexedOutputFiles::Id> dropped;
    for (int id = SexedOutputFiles::Global; id <= SexedOutputFiles::Matrices; ++id)
        if (id != SexedOutputFiles::Sequence || run_.cumulative)
            dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    if (shape_ == Shape::Subsets)
        for (int id = SexedOutputFiles::PseudoCollectedMales; id <= SexedOutputFiles::PseudoOffspring; ++id)
            dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    for (auto id :
         {SexedOutputFiles::SummaryTable, SexedOutputFiles::SubsetRanking, SexedOutputFiles::SubsetSummary})
        dropped.push_back(id);
    return committed(dropped);
}

// A completed run drops the files it does not keep; the chosen loci and the subsets also drop the
// files of the uncollected parents they do not generate.
Status SexedMode::commitCompleted() {
    const bool subsets = shape_ == Shape::Subsets;
    std::vector<SexedOutputFiles::Id> dropped{SexedOutputFiles::SteppingError};
    for (int k = 0; k < SexedClassCount; ++k)
        if (!s_.keepPartial[k])
            dropped.push_back(static_cast<SexedOutputFiles::Id>(SexedOutputFiles::Partial0 + k));
    if (!s_.keepTransmission) dropped.push_back(SexedOutputFiles::Matrices);
    if (!s_.writeServiceFile) dropped.push_back(SexedOutputFiles::Service);
    if (shape_ != Shape::Cumulative) {
        if (!run_.generatesUncollectedMales()) dropped.push_back(SexedOutputFiles::UncollectedMales);
        if (!run_.generatesUncollectedFemales()) dropped.push_back(SexedOutputFiles::UncollectedFemales);
    }
    if (!subsets) {
        // Created only when the strategy has subsets; those of an earlier run in the folder go.
        dropped.push_back(SexedOutputFiles::SubsetRanking);
        dropped.push_back(SexedOutputFiles::SubsetSummary);
    }
    tables_.finish();
    if (subsets) {
        dropped.push_back(SexedOutputFiles::Detailed);
        for (int id = SexedOutputFiles::PseudoCollectedMales; id <= SexedOutputFiles::PseudoOffspring; ++id)
            if (!run_.files.generated(static_cast<SexedOutputFiles::Id>(id)))
                dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    }
    return committed(dropped);
}

}  // namespace kivra
