#include "allocation/allocation_engine.h"

#include <vector>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_passes.h"
#include "allocation/confidence_levels.h"
#include "allocation/loci_choice.h"
#include "allocation/pair_evaluation.h"
#include "allocation/pedigree_table.h"
#include "allocation/result_writers.h"
#include "allocation/transmission_matrices.h"
#include "input/groups.h"
#include "input/records.h"
#include "input/tokens.h"
#include "model/companion_files.h"
#include "model/result_file.h"

namespace kivra {
namespace {

// The files of one run, created (truncated) at its start.
struct RunFiles {
    ResultFile resultsText, spreadsheet, matrices, service, sequenceResults, steppingError, pedigreeTable;
};

class AllocationRun {
  public:
    AllocationRun(ParentageData& data, const RunSettings& settings) : data_(data), s_(settings) {}

    AllocationOutcome run() {
        scanParentGroups();
        Status status = s_.loci.cumulativeSequence ? runCumulative() : runSingle();
        if (cancelled()) return {RunResult::Cancelled, CancelledMessage};  // the files are left unwritten
        if (!status) return {RunResult::InputError, status.message()};     // the files are left unwritten
        return endStep();
    }

  private:
    ParentageData& data_;
    const RunSettings& s_;
    RunFiles files_;
    TokenCache inputs_;  // the run's input files, read once for every combination
    std::vector<int> parentBounds_, femaleBounds_;
    PairLayout layout_;
    bool steppingChecked_ = false;
    std::vector<std::string> confidenceReport_, confidenceWarnings_;

    bool cancelled() const { return s_.cancel && s_.cancel->load(std::memory_order_relaxed); }
    int tokenLength() const { return 2 * data_.alleleDigits; }
    ParentLabels labels() const { return s_.sexed ? ParentLabels::MaleFemale : ParentLabels::Parents; }

    void scanParentGroups() {
        const int loci = data_.locusCount;
        if (s_.sexed) {
            parentBounds_ = scanGroups(inputs_.file(s_.maleParentsFile).list(), loci);
            femaleBounds_ = scanGroups(inputs_.file(s_.femaleParentsFile).list(), loci);
        } else {
            parentBounds_ = scanGroups(inputs_.file(s_.parentsFile).list(), loci);
        }
    }

    Status load() {
        Status status = s_.sexed ? loadSexedRun(data_, s_.maleParentsFile, s_.femaleParentsFile,
                                                s_.offspringFile, inputs_)
                                 : loadNonSexedRun(data_, s_.parentsFile, s_.offspringFile, inputs_);
        if (!status) return status;
        std::vector<SlotSource> sources;
        if (s_.sexed) {
            sources = {{0, s_.maleParentsFile},
                       {data_.parentEnd, s_.femaleParentsFile},
                       {data_.femaleEnd, s_.offspringFile}};
        } else {
            sources = {{0, s_.parentsFile}, {data_.parentEnd, s_.offspringFile}};
        }
        if (Status c = buildCatalogue(data_, sources); !c) return c;
        sortCatalogue(data_);
        if (Status p = assignPositions(data_, data_.catalogue.alleleValues, "allele catalogue"); !p) return p;
        for (int l = 0; l < data_.locusCount; ++l)
            data_.unitDistances[l] = unitDistanceOf(data_.catalogue.alleleValues[l]);

        layout_ = PairLayout{};
        layout_.sexed = s_.sexed;
        layout_.groups = groupsFromBounds(parentBounds_, 0);
        if (s_.sexed) {
            layout_.femaleGroups = groupsFromBounds(femaleBounds_, data_.parentEnd);
            layout_.offspringBegin = data_.femaleEnd;
        } else {
            layout_.offspringBegin = data_.parentEnd;
        }
        layout_.offspringEnd = data_.offspringEnd;
        layout_.trackRunnerUp = !s_.pedigreeTable.empty();
        return {};
    }

    void allocate(bool printMatrices) {
        allocateTwoPasses(data_, layout_, data_.catalogue.alleleValues,
                          printMatrices ? &files_.matrices.writer() : nullptr, s_.threads, s_.progress,
                          s_.cancel.get());
    }

    ClassCounts newCounts() const {
        ClassCounts c;
        c.offspringCount = layout_.offspringEnd - layout_.offspringBegin;
        return c;
    }

    void count(ClassCounts& c, const Individual& o, const PairEvaluation& e) const {
        if (s_.sexed) {
            switch (sexedAllocationClass(o.candidateCount, e.exceeded1, e.exceeded2)) {
                case SexedAllocationClass::CMCF:
                    c.pairsCMCF += 1;
                    break;
                case SexedAllocationClass::CMUCF:
                    c.pairsCMUCF += 1;
                    break;
                case SexedAllocationClass::UCMCF:
                    c.pairsUCMCF += 1;
                    break;
                case SexedAllocationClass::UCMUCF:
                    c.pairsUCMUCF += 1;
                    break;
            }
            return;
        }
        switch (allocationClass(o.candidateCount, e.exceeded1, e.exceeded2)) {
            case AllocationClass::TwoCollected:
                c.pairs2C += 1;
                break;
            case AllocationClass::CollectedUncollected:
                c.pairsCUC += 1;
                break;
            case AllocationClass::TwoUncollected:
                c.pairs2UC += 1;
                break;
        }
    }

    // 1-based position of a parental record among the non-separator records of its own file.
    std::vector<int> parentRanks() const {
        std::vector<int> ranks(layout_.offspringBegin, 0);
        auto fill = [&](int begin, int end) {
            int rank = 0;
            for (int slot = begin; slot < end; ++slot)
                if (!data_.at(slot).isSeparator()) ranks[slot] = ++rank;
        };
        fill(0, data_.parentEnd);
        if (s_.sexed) fill(data_.parentEnd, data_.femaleEnd);
        return ranks;
    }

    // Evaluates every offspring's first pair into the service file, counting the classes; the
    // evaluations are made in parallel and written in file order.
    std::vector<OffspringEvaluation> evaluateAll(ClassCounts& counts) {
        std::vector<OffspringEvaluation> evaluations =
            evaluateOffspring(data_, layout_, s_.maxOffsetTolerance, tokenLength(), labels(), s_.threads);
        TextWriter& service = files_.service.writer();
        for (std::size_t k = 0; k < evaluations.size(); ++k) {
            const Individual& o = data_.at(layout_.offspringBegin + static_cast<int>(k));
            storePairOffsets(data_, o, evaluations[k].offsets);
            service.text(evaluations[k].trace);
            count(counts, o, evaluations[k].evaluation);
        }
        return evaluations;
    }

    void writeSpreadsheetBody(ClassCounts& counts) {
        TextWriter& out = files_.spreadsheet.writer();
        writeSpreadsheetLegend(out, s_.sexed);
        const std::vector<int> ranks = parentRanks();
        const std::vector<OffspringEvaluation> evaluations = evaluateAll(counts);
        for (std::size_t k = 0; k < evaluations.size(); ++k) {
            const Individual& o = data_.at(layout_.offspringBegin + static_cast<int>(k));
            const int rank1 = o.candidateCount > 0 ? ranks[o.candidatePairs[0]] : 0;
            const int rank2 = o.candidateCount > 0 ? ranks[o.candidatePairs[1]] : 0;
            writeOffspringRow(out, data_, o, evaluations[k].evaluation, rank1, rank2, s_.sexed);
        }
        writeProportions(out, counts, s_.sexed);
    }

    void writeBlocks() {
        TextWriter& out = files_.resultsText.writer();
        for (int slot = layout_.offspringBegin; slot < layout_.offspringEnd; ++slot)
            writeOffspringBlock(out, data_, data_.at(slot));
        out.endl();
    }

    // The names of the loci the run ends with, in locus order: the choice, or the whole sequence.
    std::vector<std::string> finalLoci() const {
        std::vector<std::string> names;
        for (int l = 0; l < data_.locusCount; ++l) {
            const bool used =
                s_.loci.cumulativeSequence ? s_.loci.sequenceIndices[l] >= 1 : data_.locusUsed[l] == 1;
            if (used) names.push_back(data_.locusNames[l]);
        }
        return names;
    }

    Status checkConfidence() {
        if (!s_.confidence) return {};
        return checkConfidenceMatch(*s_.confidence, s_.confidenceFile, data_, s_, finalLoci(),
                                    confidenceWarnings_);
    }

    // The pedigree table and the confidence levels of the named parents, from one evaluation.
    void writePedigree() {
        if (s_.pedigreeTable.empty() && !s_.confidence) return;
        const std::vector<OffspringEvaluation> evaluations = evaluateOffspring(
            data_, layout_, s_.maxOffsetTolerance, tokenLength(), labels(), s_.threads, false);
        ConfidenceOutcome confidence;
        if (s_.confidence) {
            confidence = confidenceLevels(*s_.confidence, data_, layout_, evaluations);
            confidenceReport_ = confidence.report;
            for (std::string& w : confidence.warnings) confidenceWarnings_.push_back(std::move(w));
        }
        if (!s_.pedigreeTable.empty())
            writePedigreeTable(files_.pedigreeTable.writer(), data_, layout_, evaluations,
                               s_.confidence ? &confidence.levels : nullptr);
    }

    static Status created(const ResultFile& file) {
        return file.isOpen() ? Status() : Status::error("Cannot create file: " + file.path());
    }

    Status openFiles(bool withSequence) {
        if (withSequence) files_.sequenceResults.open(s_.paths.sequenceResults);
        files_.resultsText.open(s_.paths.resultsText);
        files_.spreadsheet.open(s_.paths.spreadsheet);
        files_.matrices.open(s_.paths.matrices);
        files_.service.open(s_.paths.service);
        for (const ResultFile* f :
             {&files_.resultsText, &files_.spreadsheet, &files_.matrices, &files_.service})
            if (Status st = created(*f); !st) return st;
        if (!s_.pedigreeTable.empty()) {
            files_.pedigreeTable.open(s_.pedigreeTable);
            if (Status st = created(files_.pedigreeTable); !st) return st;
        }
        return withSequence ? created(files_.sequenceResults) : Status();
    }

    Status runStepping() {
        files_.steppingError.open(s_.paths.steppingError);
        if (Status st = created(files_.steppingError); !st) return st;
        checkStepping(data_, files_.steppingError.writer());
        // The file is kept only after a stepping error: else it is dropped, and never flushed to the disk.
        files_.steppingError.close(data_.steppingError != 0);
        steppingChecked_ = true;
        return {};
    }

    Status runSingle() {
        applyChoice(data_, s_.loci);
        if (Status st = openFiles(false); !st) return st;
        if (Status st = load(); !st) return st;
        if (Status st = checkConfidence(); !st) return st;
        if (Status st = runStepping(); !st) return st;
        writeResultsHeading(files_.resultsText.writer(), data_, s_, false);
        writeSpreadsheetHeading(files_.spreadsheet.writer(), data_, s_, false);
        allocate(s_.keepMatrices);
        if (cancelled()) return {};
        if (s_.keepMatrices) reportCatalogue(files_.matrices.writer(), data_, AllocationCatalogueTitle);
        if (s_.keepResultsText) writeBlocks();
        if (s_.keepSpreadsheet) {
            ClassCounts counts = newCounts();
            writeSpreadsheetBody(counts);
        }
        files_.spreadsheet.writer().endl();
        writePedigree();
        return {};
    }

    Status runCumulative() {
        if (Status st = openFiles(true); !st) return st;
        writeSequenceHeading(files_.sequenceResults.writer(), s_);
        const int n = data_.locusCount;
        const auto& indices = s_.loci.sequenceIndices;
        std::vector<ClassCounts> combinations;
        for (int c = 1; c <= n; ++c) {
            writeCombinationLine(files_.sequenceResults.writer(), data_, indices, c);
            sequenceStepLoci(data_, indices, c);
            if (Status st = load(); !st) return st;
            if (c == 1)
                if (Status st = checkConfidence(); !st) return st;
            writeCombinationLoci(files_.service.writer(), data_);
            const bool last = c == n;
            allocate(last && s_.keepMatrices);
            if (cancelled()) return {};
            ClassCounts counts = newCounts();
            evaluateAll(counts);
            combinations.push_back(counts);
            if (!last) continue;
            if (Status st = runStepping(); !st) return st;
            if (data_.steppingError) return {};
            writeShortReport(files_.sequenceResults.writer(), combinations, s_.sexed);
            if (s_.keepSpreadsheet) {
                writeSpreadsheetHeading(files_.spreadsheet.writer(), data_, s_, true);
                ClassCounts lastCounts = newCounts();
                writeSpreadsheetBody(lastCounts);
            }
            if (s_.keepResultsText) {
                writeResultsHeading(files_.resultsText.writer(), data_, s_, true);
                writeBlocks();
            }
            writePedigree();
        }
        files_.spreadsheet.writer().endl();
        return {};
    }

    std::vector<ResultFile*> allFiles() {
        return {&files_.resultsText,     &files_.spreadsheet,   &files_.matrices,     &files_.service,
                &files_.sequenceResults, &files_.steppingError, &files_.pedigreeTable};
    }

    // The files the end step removes: all results after a stepping error, else those not kept.
    std::vector<const ResultFile*> droppedFiles() const {
        if (data_.steppingError)
            return {&files_.resultsText, &files_.matrices,        &files_.spreadsheet,
                    &files_.service,     &files_.sequenceResults, &files_.pedigreeTable};
        std::vector<const ResultFile*> dropped;
        if (!s_.keepResultsText) dropped.push_back(&files_.resultsText);
        if (!s_.keepSpreadsheet) {
            dropped.push_back(&files_.spreadsheet);
            if (s_.sexed) dropped.push_back(&files_.service);
        }
        if (!s_.keepMatrices) dropped.push_back(&files_.matrices);
        if (steppingChecked_) dropped.push_back(&files_.steppingError);
        return dropped;
    }

    AllocationOutcome endStep() {
        if (Status ready = companionsReady(s_.companions); !ready)
            return {RunResult::Failed, ready.message()};
        CompanionResults companions(s_.companions);
        std::vector<ResultFile*> files = allFiles();
        companions.addTo(files);
        RunCommit commit;
        commit.recordPath = s_.paths.runRecord;
        commit.record = &s_.record;
        if (Status written = commitResultFiles(files, droppedFiles(), commit); !written)
            return {RunResult::Failed, written.message()};
        if (data_.steppingError) return {RunResult::SteppingError, SteppingWarningMessage};
        return {RunResult::Completed, CompletedMessage, confidenceReport_, confidenceWarnings_};
    }
};

}  // namespace

AllocationOutcome runNonSexedAllocation(ParentageData& data, const RunSettings& settings) {
    RunSettings s = settings;
    s.sexed = false;
    return AllocationRun(data, s).run();
}

AllocationOutcome runSexedAllocation(ParentageData& data, const RunSettings& settings) {
    RunSettings s = settings;
    s.sexed = true;
    return AllocationRun(data, s).run();
}

}  // namespace kivra
