#include <cmath>
#include <filesystem>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_engine.h"
#include "allocation/allocation_passes.h"
#include "allocation/loci_choice.h"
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
namespace {

void writeAlleleReports(SexedRun& run, const LociSetOutcome& outcome) {
    TextWriter& out = run.files[SexedOutputFiles::Matrices];
    reportCatalogue(out, run.shape, run.inputCatalogue, InputCatalogueTitle);
    out.endl(2);
    reportCatalogue(out, run.shape, outcome.offspringCatalogue, OffspringCatalogueTitle);
}

void writeLociSetSummaries(SexedRun& run, const LociSetOutcome& outcome) {
    const SexedSimulationSettings& s = run.settings;
    for (int k = 0; k < SexedClassCount; ++k)
        if (s.keepPartial[k])
            writePartialSummaryRows(run.files.partial(k), static_cast<SexedClass>(k),
                                    outcome.statistics.partial[k]);
    writeGlobalSummaryRows(run.files[SexedOutputFiles::Global], outcome.statistics.weighted);
}

// The critical values of the confidence levels, from the full set of loci.
void writeConfidence(SexedRun& run, const LociSetOutcome& outcome) {
    const SexedSimulationSettings& s = run.settings;
    ConfidenceTable t;
    t.sexed = true;
    for (int l = 0; l < run.shape.locusCount; ++l)
        if (run.shape.locusUsed[l] == 1) t.loci.push_back(run.shape.locusNames[l]);
    t.tolerance = s.maxOffsetTolerance;
    t.parental = run.parental;
    t.collected = run.parental ? run.candidateParents
                               : std::array<double, 2>{s.estCollectedMales, s.estCollectedFemales};
    t.errorRate = 1.0 - s.pFocal;
    t.errorLoci = outcome.calibration.errorLoci();
    t.definedLoci = outcome.calibration.definedLoci();
    t.rows = outcome.calibration.rows();
    run.files[SexedOutputFiles::Confidence].text(confidenceTableText(t));
    run.confidenceWritten = true;
}

SimulationOutcome committed(SexedRun& run, std::vector<SexedOutputFiles::Id> dropped,
                            SimulationOutcome outcome) {
    // A run that gives no critical values removes those of an earlier run.
    if (!run.confidenceWritten) dropped.push_back(SexedOutputFiles::Confidence);
    RunRecord record = run.settings.record;
    record.add("seed", std::to_string(run.settings.seed));
    RunCommit commit;
    commit.recordPath = run.settings.paths.runRecord;
    commit.record = &record;
    if (Status st = run.files.commit(dropped, run.settings.companions, commit); !st)
        return {RunResult::Failed, st.message()};
    return outcome;
}

// The results of a run over one loci set (or of the last step of a cumulative run).
void writeRunResults(SexedRun& run, const LociSetOutcome& outcome) {
    writeSummaryResults(run.files[SexedOutputFiles::Summary], outcome.statistics.decisions, outcome.estimates,
                        run.facts);
    writeLociSetSummaries(run, outcome);
    if (run.settings.keepTransmission) writeAlleleReports(run, outcome);
}

// The three shapes of a sexed run, which keep and drop different files at the end.
enum class RunShape { ChosenLoci, Cumulative, Subsets };

// Every result file of a run ended by a stepping error goes, except the stepping error file.
// Subsets runs start by removing every file of the run, the generated ones included.
SimulationOutcome endWithSteppingError(SexedRun& run, RunShape shape) {
    const bool subsets = shape == RunShape::Subsets;
    std::vector<SexedOutputFiles::Id> dropped;
    for (int id = SexedOutputFiles::Global; id <= SexedOutputFiles::Matrices; ++id)
        if (id != SexedOutputFiles::Sequence || run.cumulative)
            dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    if (subsets)
        for (int id = SexedOutputFiles::PseudoCollectedMales; id <= SexedOutputFiles::PseudoOffspring; ++id)
            dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    for (auto id :
         {SexedOutputFiles::SummaryTable, SexedOutputFiles::SubsetRanking, SexedOutputFiles::SubsetSummary})
        dropped.push_back(id);
    return committed(run, dropped, {RunResult::SteppingError, SteppingWarningMessage});
}

// Nothing the run wrote reaches its path; the files of an earlier run stay as they were.
SimulationOutcome endWithError(SexedRun&, const Status& st) {
    return {RunResult::Failed, st.message()};
}

// A completed run drops the files it does not keep; the chosen loci and the subsets also drop the
// files of the uncollected parents they do not generate.
SimulationOutcome endCompleted(SexedRun& run, RunShape shape) {
    const bool dropUngeneratedFiles = shape != RunShape::Cumulative;
    const bool subsets = shape == RunShape::Subsets;
    const SexedSimulationSettings& s = run.settings;
    std::vector<SexedOutputFiles::Id> dropped{SexedOutputFiles::SteppingError};
    for (int k = 0; k < SexedClassCount; ++k)
        if (!s.keepPartial[k])
            dropped.push_back(static_cast<SexedOutputFiles::Id>(SexedOutputFiles::Partial0 + k));
    if (!s.keepTransmission) dropped.push_back(SexedOutputFiles::Matrices);
    if (!s.writeServiceFile) dropped.push_back(SexedOutputFiles::Service);
    if (dropUngeneratedFiles) {
        if (!run.generatesUncollectedMales()) dropped.push_back(SexedOutputFiles::UncollectedMales);
        if (!run.generatesUncollectedFemales()) dropped.push_back(SexedOutputFiles::UncollectedFemales);
    }
    if (!subsets) {
        // Created only when the strategy has subsets; those of an earlier run in the folder go.
        dropped.push_back(SexedOutputFiles::SubsetRanking);
        dropped.push_back(SexedOutputFiles::SubsetSummary);
    }
    run.tables.finish();
    if (subsets) {
        dropped.push_back(SexedOutputFiles::Detailed);
        for (int id = SexedOutputFiles::PseudoCollectedMales; id <= SexedOutputFiles::PseudoOffspring; ++id)
            if (!run.files.generated(static_cast<SexedOutputFiles::Id>(id)))
                dropped.push_back(static_cast<SexedOutputFiles::Id>(id));
    }
    return committed(run, dropped, {RunResult::Completed, CompletedMessage, run.tables.answer()});
}

void startTables(SexedRun& run, bool subsets) {
    run.tables.start(&run.files[SexedOutputFiles::SummaryTable],
                     subsets ? &run.files[SexedOutputFiles::SubsetRanking] : nullptr,
                     subsets ? &run.files[SexedOutputFiles::SubsetSummary] : nullptr);
}

// The figures of the loci set just run (run.shape.locusUsed) for the tidy tables.
void addFigures(SexedRun& run, const LociSetOutcome& outcome, int size, std::string loci) {
    run.tables.add(sexedFigures(outcome.statistics.decisions, outcome.estimates,
                                outcome.statistics.classCounts, size, std::move(loci)));
}

std::string usedLoci(const SexedRun& run) {
    return joinedLoci(run.settings.locusNames, run.shape.locusUsed.data(), run.shape.locusCount);
}

int usedLocusCount(const SexedRun& run) {
    int count = 0;
    for (int l = 0; l < run.shape.locusCount; ++l) count += run.shape.locusUsed[l] == 1 ? 1 : 0;
    return count;
}

SimulationOutcome runChosenLoci(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    startTables(run, false);
    writeGlobalHeader(run.files[SexedOutputFiles::Global], s, run.facts, run.shape, false);
    for (int k = 0; k < SexedClassCount; ++k)
        if (s.keepPartial[k]) writePartialHeader(run.files.partial(k), static_cast<SexedClass>(k), false);
    run.files.create(SexedOutputFiles::Detailed);
    run.files.create(SexedOutputFiles::Summary);
    if (s.writeServiceFile) run.files.create(SexedOutputFiles::Service);
    if (s.keepTransmission) run.files.create(SexedOutputFiles::Matrices);
    if (Status st = steppingSetUp(run); !st) return endWithError(run, st);
    if (run.shape.steppingError) return endWithSteppingError(run, RunShape::ChosenLoci);

    if (s.exchange) s.exchange->open(JobNumbering(s.iterations).jobsOf(1));
    LociSetWrites writes;
    writes.iterationLines = true;
    writes.detailedBlocks = true;
    writes.chosenLociHeaders = true;
    writes.calibrates = true;
    LociSetOutcome outcome;
    if (Status st = runLociSet(run, writes, outcome); !st) return endWithError(run, st);
    writeRunResults(run, outcome);
    writeConfidence(run, outcome);
    addFigures(run, outcome, usedLocusCount(run), usedLoci(run));
    return endCompleted(run, RunShape::ChosenLoci);
}

// The loci of a sequence step in sequence order, joined by "+".
std::string sequenceLoci(const SexedRun& run, int step) {
    std::string loci;
    for (int position = 1; position <= step; ++position)
        for (int l = 0; l < run.shape.locusCount; ++l)
            if (run.settings.loci.sequenceIndices[l] == position)
                loci += (loci.empty() ? "" : "+") + run.settings.locusNames[l];
    return loci;
}

SimulationOutcome runCumulative(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& shape = run.shape;
    startTables(run, false);
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 1;
    if (s.writeServiceFile) run.files.create(SexedOutputFiles::Service);
    if (Status st = steppingSetUp(run); !st) return endWithError(run, st);
    if (shape.steppingError) return endWithSteppingError(run, RunShape::Cumulative);
    for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 0;
    writeGlobalHeader(run.files[SexedOutputFiles::Global], s, run.facts, shape, true);
    for (int k = 0; k < SexedClassCount; ++k)
        if (s.keepPartial[k]) writePartialHeader(run.files.partial(k), static_cast<SexedClass>(k), true);
    if (s.keepTransmission) run.files.create(SexedOutputFiles::Matrices);
    for (auto id : {SexedOutputFiles::Detailed, SexedOutputFiles::Summary}) {
        TextWriter& out = run.files[id];
        writeParameterBlock(
            out, s, run.facts,
            id == SexedOutputFiles::Detailed ? ParameterFile::Detailed : ParameterFile::Summary, true);
        writeAllLociJoined(out, shape);
    }
    TextWriter& sequence = run.files[SexedOutputFiles::Sequence];
    writeSequenceHeader(sequence, s, run.facts);

    std::vector<SequenceRow> table;
    run.lociSetCount = lociSetCount(s.strategy, shape.locusCount, s.startSize);
    if (s.exchange) s.exchange->open(JobNumbering(s.iterations).jobsOf(run.lociSetCount));
    LociSetEnumeration steps(s.strategy, s.loci, shape.locusCount, s.startSize);
    LociSet set;
    while (steps.next(set)) {
        const int step = set.size;
        run.lociSet = set.ordinal + 1;
        writeSequenceStepLine(sequence, shape, s.loci, step);
        useLociSet(shape, set, s.strategy);
        if (Status st = prepareSamples(run); !st) return endWithError(run, st);
        const bool last = step == shape.locusCount;
        LociSetWrites writes;
        writes.iterationLines = last;
        writes.detailedBlocks = last;
        writes.rebuildLadder = false;
        writes.calibrates = last;
        LociSetOutcome outcome;
        if (Status st = runLociSet(run, writes, outcome); !st) return endWithError(run, st);
        table.push_back(sequenceRow(outcome.statistics.decisions, outcome.estimates));
        if (last) {
            writeRunResults(run, outcome);
            writeConfidence(run, outcome);
        }
        addFigures(run, outcome, step, sequenceLoci(run, step));
    }
    writeSequenceTable(sequence, table);
    return endCompleted(run, RunShape::Cumulative);
}

// The banner of a new size of subsets in the global, kept partial, matrices and summary files.
void writeSizeBanners(SexedRun& run, int size) {
    const SexedSimulationSettings& s = run.settings;
    writeGlobalSizeBanner(run.files[SexedOutputFiles::Global], size);
    for (int c = 0; c < SexedClassCount; ++c)
        if (s.keepPartial[c]) writePartialSizeBanner(run.files.partial(c), size);
    if (s.keepTransmission) writeMatricesSizeBanner(run.files[SexedOutputFiles::Matrices], size);
    writeSubsetsSummarySizeBanner(run.files[SexedOutputFiles::Summary], size);
}

// The loci of the subset in use, in every file that lists them.
void writeSubsetLines(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    writeSubsetChoiceLine(run.files[SexedOutputFiles::Global], run.shape);
    writeSubsetsSummaryChoiceLine(run.files[SexedOutputFiles::Summary], run.shape);
    for (int c = 0; c < SexedClassCount; ++c)
        if (s.keepPartial[c]) writeSubsetChoiceLine(run.files.partial(c), run.shape);
    if (s.keepTransmission) writeSubsetChoiceLine(run.files[SexedOutputFiles::Matrices], run.shape);
}

SimulationOutcome runSubsets(SexedRun& run) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& shape = run.shape;
    const bool minimal = s.strategy == LociStrategy::MinimalSubsets;
    startTables(run, true);
    writeGlobalSubsetsHeader(run.files[SexedOutputFiles::Global], s, run.facts);
    TextWriter& summary = run.files[SexedOutputFiles::Summary];
    writeParameterBlock(summary, s, run.facts, ParameterFile::SubsetsSummary, false);
    writeSubsetsSummaryLoci(summary, shape, minimal);
    writeClassDistribution(summary, run.facts, ParameterFile::SubsetsSummary);
    writeSubsetsSummaryDefinitions(summary, minimal, s.criterion);

    for (int l = 0; l < MaxLoci; ++l) shape.locusUsed[l] = 1;
    if (Status st = steppingSetUp(run); !st) return endWithError(run, st);
    for (int l = 0; l < MaxLoci; ++l) shape.locusUsed[l] = 0;
    if (shape.steppingError) return endWithSteppingError(run, RunShape::Subsets);

    const int n = shape.locusCount;
    run.lociSetCount = lociSetCount(s.strategy, n, s.startSize);
    const JobNumbering jobs(s.iterations);
    if (s.exchange && !minimal) s.exchange->open(jobs.jobsOf(run.lociSetCount));
    bool reached = false;  // minimal subsets: the criterion, at the size being run
    LociSetEnumeration subsets(s.strategy, s.loci, n, s.startSize, &reached);
    LociSet set;
    while (true) {
        const bool sizeStarts = subsets.sizeBoundaryAhead();
        if (!subsets.next(set)) break;
        const int k = set.size;
        if (sizeStarts) {
            if (s.exchange && minimal) s.exchange->open(jobs.jobsOf(subsetsThroughSize(n, s.startSize, k)));
            writeSizeBanners(run, k);
        }
        run.lociSet = set.ordinal + 1;
        useLociSet(shape, set, s.strategy);
        writeSubsetLines(run);
        if (Status st = prepareSamples(run); !st) return endWithError(run, st);
        LociSetWrites writes;
        writes.calibrates = k == n;
        LociSetOutcome outcome;
        if (Status st = runLociSet(run, writes, outcome); !st) return endWithError(run, st);
        if (writes.calibrates) writeConfidence(run, outcome);
        writeSubsetsSummaryRows(summary, outcome.statistics.decisions, outcome.estimates);
        writeLociSetSummaries(run, outcome);
        addFigures(run, outcome, k, usedLoci(run));
        if (s.keepTransmission) {
            TextWriter& matrices = run.files[SexedOutputFiles::Matrices];
            matrices.endl();
            reportCatalogue(matrices, shape, outcome.tableCatalogue, AllocationCatalogueTitle);
            matrices.endl(2);
        }
        if (minimal &&
            criterionReached(outcome.statistics.decisions.global[GlobalDecisionRows].mean, s.criterion))
            reached = true;
        if (minimal && reached && subsets.lastOfSize()) writeSubsetsSuccessLine(summary, s.criterion, k);
    }
    return endCompleted(run, RunShape::Subsets);
}

SimulationOutcome runSexedEngine(const SexedSimulationSettings& s) {
    SexedRun run(s);
    if (Status st = prepareSexedRun(run); !st) return {RunResult::Failed, st.message()};
    const bool subsets = runsSubsets(s.strategy);
    if (subsets) return runSubsets(run);
    if (run.cumulative) return runCumulative(run);
    return runChosenLoci(run);
}

}  // namespace

SimulationOutcome runSexedSimulation(const SexedSimulationSettings& s) {
    return runOnThreads(s, std::min(static_cast<int>(s.locusNames.size()), MaxLoci), makeSexedIterationWorker,
                        runSexedEngine);
}

}  // namespace kivra
