#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_passes.h"
#include "input/records.h"
#include "simulation/allele_ladder.h"
#include "simulation/loci_subsets.h"
#include "simulation/nonsexed/nonsexed_drawing.h"
#include "simulation/nonsexed/nonsexed_iteration.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/nonsexed/nonsexed_subset_writers.h"

namespace kivra {
namespace {

constexpr const char* SteppingMessage =
    "Some allelic distances not in step with the smallest difference. Please read the stepping error file !";

// A result file of the run, created when first written to (subset runs append to it across subsets).
class RunFile {
  public:
    RunFile() : writer_(stream_) {}
    void setPath(std::string path, bool append) {
        path_ = std::move(path);
        append_ = append;
    }
    TextWriter& out() {
        if (!stream_.is_open()) {
            stream_.open(path_, std::ios::binary | (append_ ? std::ios::app : std::ios::trunc));
            written_ = true;
        }
        return writer_;
    }
    void close() {
        if (stream_.is_open()) stream_.close();
    }
    void remove() {
        close();
        if (written_) std::remove(path_.c_str());
        written_ = false;
    }
    const std::string& path() const { return path_; }

  private:
    std::ofstream stream_;
    TextWriter writer_;
    std::string path_;
    bool append_ = false;
    bool written_ = false;
};

// Writes a whole file (the generated files keep the last iteration's contents).
void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct ClassPool {
    const char* label;
    int count;
};

class NonSexedEngine {
  public:
    explicit NonSexedEngine(const NonSexedSimulationSettings& s) : s_(s) {}
    SimulationOutcome run();

  private:
    Status derive();
    Status checkPools() const;
    Status loadSetup(const std::array<int, MaxLoci>& used, ParentageData& table);
    std::vector<UsedLocus> usedLoci(const std::array<int, MaxLoci>& used, const AlleleTable& ladder) const;
    void openFiles(bool append);
    Status runChoiceOrSequence();
    Status runSubsets();
    Status runIterations(class LociSetSource& sets);
    void mergeIteration(const IterationJob& job, const IterationResult& result, const LociSet& set);
    void closeAll();
    void removeResultFiles();

    const NonSexedSimulationSettings& s_;
    int locusCount_ = 0;
    int digits_ = 0;
    NonSexedRunFacts facts_;
    std::unique_ptr<NonSexedDrawing> drawing_;
    AlleleCatalogue inputCatalogue_;
    AlleleTable ladder_{};
    bool stepping_ = false;
    bool criterionMet_ = false;  // minimal subsets: at the size being run

    RunFile global_, partial_[OriginClassCount], summary_, detailed_, service_, matrices_, sequence_,
        steppingFile_;
    bool keep_[OriginClassCount] = {true, true, true};

    // State of the loci set being merged.
    std::vector<IterationValues> iterations_;
    std::vector<UsedLocus> setLoci_;
    std::vector<SequenceRow> sequenceRows_;
    std::string lastPseudoCollected_, lastUncollected_, lastPseudoOffspring_;
    bool iterated_ = false;
    AlleleCatalogue lastOffspringCatalogue_;
    std::uint64_t setTotal_ = 1;
    int bannerSize_ = 0;  // subsets: the size whose banners are written
};

// The loci sets of a run in order, with the size boundaries the minimal subsets stop at.
class LociSetSource {
  public:
    virtual ~LociSetSource() = default;
    // The next set, or false at the end.
    virtual bool next(LociSet& set) = 0;
    // Whether the set returned by the next call starts a new size (the run must wait for the
    // results of the sizes before it).
    virtual bool sizeBoundaryAhead() const { return false; }
    virtual bool lastOfSize(const LociSet&) const { return true; }
};

class SingleSet : public LociSetSource {
  public:
    explicit SingleSet(const LociSet& set) : set_(set) {}
    bool next(LociSet& set) override {
        if (done_) return false;
        set = set_;
        done_ = true;
        return true;
    }

  private:
    LociSet set_;
    bool done_ = false;
};

class SequenceSteps : public LociSetSource {
  public:
    SequenceSteps(const LociChoice& choice, int locusCount) : choice_(choice), locusCount_(locusCount) {}
    bool next(LociSet& set) override {
        if (step_ >= locusCount_) return false;
        ++step_;
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) {
            const int position = choice_.sequenceIndices[l];
            set.used[l] = position >= 1 && position <= step_ ? 1 : 0;
        }
        set.ordinal = static_cast<std::uint64_t>(step_ - 1);
        set.size = step_;
        return true;
    }

  private:
    const LociChoice& choice_;
    int locusCount_;
    int step_ = 0;
};

class Subsets : public LociSetSource {
  public:
    Subsets(int startSize, int locusCount, const bool& stop)
        : size_(startSize), locusCount_(locusCount), stop_(stop) {}
    bool next(LociSet& set) override {
        if (size_ > locusCount_) return false;
        if (fresh_) {
            if (stop_) return false;
            firstSubset(mask_, size_, locusCount_);
            fresh_ = false;
            index_ = 0;
        } else if (!nextSubset(mask_)) {
            ++size_;
            fresh_ = true;
            return next(set);
        }
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) set.used[l] = mask_[l] == 1 ? 1 : 0;
        set.ordinal = ordinal_++;
        set.size = size_;
        ++index_;
        last_ = index_ == subsetCount(locusCount_, size_);
        if (last_) {
            ++size_;
            fresh_ = true;
        }
        return true;
    }
    bool sizeBoundaryAhead() const override { return fresh_; }
    bool lastOfSize(const LociSet&) const override { return last_; }

  private:
    int size_;
    int locusCount_;
    const bool& stop_;
    LocusMask mask_{};
    bool fresh_ = true;
    bool last_ = false;
    std::uint64_t index_ = 0;
    std::uint64_t ordinal_ = 0;
};

Status NonSexedEngine::loadSetup(const std::array<int, MaxLoci>& used, ParentageData& t) {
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

Status NonSexedEngine::derive() {
    locusCount_ = static_cast<int>(s_.locusNames.size());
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

Status NonSexedEngine::checkPools() const {
    const bool subsets = s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets;
    const int collected = s_.parental ? facts_.collectedCount : std::max(facts_.collectedCount, 2);
    int uncollected = 0;
    if (s_.uncollectedEstimate > 0) {
        const double size = subsets ? std::max(s_.uncollectedEstimate, 2.0) : s_.uncollectedEstimate;
        uncollected = static_cast<int>(std::ceil(size));
    }
    const auto refuse = [&](const char* cls, const char* needs) {
        return Status::error(std::string("The pseudo-offspring of class ") + cls + " need " + needs +
                             "; the run has " + std::to_string(collected) + " (pseudo-)collected and " +
                             std::to_string(uncollected) + " uncollected parents");
    };
    if (facts_.counts.cc > 0 && collected < 2) return refuse("C X C", "two (pseudo-)collected parents");
    if (facts_.counts.cu > 0 && (collected < 1 || uncollected < 1))
        return refuse("C X U", "one (pseudo-)collected and one uncollected parent");
    if (facts_.counts.uu > 0 && uncollected < 2) return refuse("U X U", "two uncollected parents");
    return {};
}

std::vector<UsedLocus> NonSexedEngine::usedLoci(const std::array<int, MaxLoci>& used, const AlleleTable& ladder) const {
    std::vector<UsedLocus> loci;
    for (int l = 0; l < locusCount_; ++l)
        if (used[l] == 1) loci.push_back({s_.locusNames[l], unitDistanceOf(ladder[l])});
    return loci;
}

void NonSexedEngine::openFiles(bool append) {
    const NonSexedSimulationPaths& p = s_.paths;
    global_.setPath(p.globalResults, append);
    partial_[0].setPath(p.partialTwoCollected, append);
    partial_[1].setPath(p.partialOneCollected, append);
    partial_[2].setPath(p.partialNoCollected, append);
    summary_.setPath(p.summary, append);
    detailed_.setPath(p.detailedSummary, append);
    service_.setPath(p.service, append);
    matrices_.setPath(p.matrices, append);
    sequence_.setPath(p.sequenceResults, append);
    steppingFile_.setPath(p.steppingError, false);
}

void NonSexedEngine::closeAll() {
    for (RunFile* f : {&global_, &partial_[0], &partial_[1], &partial_[2], &summary_, &detailed_, &service_,
                       &matrices_, &sequence_, &steppingFile_})
        f->close();
}

void NonSexedEngine::removeResultFiles() {
    for (RunFile* f : {&global_, &partial_[0], &partial_[1], &partial_[2], &summary_, &detailed_, &service_,
                       &matrices_, &sequence_, &steppingFile_})
        f->remove();
}

SimulationOutcome NonSexedEngine::run() {
    Status status = derive();
    if (status) {
        const bool subsets =
            s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets;
        drawing_ = std::make_unique<NonSexedDrawing>(s_, digits_, facts_.counts, facts_.collectedCount);
        status = drawing_->prepare();
        if (status) status = subsets ? runSubsets() : runChoiceOrSequence();
    }
    closeAll();
    if (!status) {
        removeResultFiles();
        return {SimulationResult::Error, status.message()};
    }
    if (stepping_) {
        for (RunFile* f : {&service_, &detailed_, &global_, &summary_, &partial_[0], &partial_[1], &partial_[2],
                           &matrices_, &sequence_})
            f->remove();
        return {SimulationResult::SteppingWarning, SteppingMessage};
    }
    steppingFile_.remove();
    if (iterated_) {
        if (!s_.parental) writeWholeFile(s_.paths.pseudoCollectedParents, lastPseudoCollected_);
        if (s_.uncollectedEstimate != 0) writeWholeFile(s_.paths.uncollectedParents, lastUncollected_);
        writeWholeFile(s_.paths.pseudoOffspring, lastPseudoOffspring_);
    }
    return {SimulationResult::Completed, NonSexedSimulationCompletedMessage};
}

Status NonSexedEngine::runChoiceOrSequence() {
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    LociSet setup;
    for (int l = 0; l < locusCount_; ++l)
        setup.used[l] = sequence || s_.loci.allLoci || s_.loci.lociChecked[l] ? 1 : 0;

    // The ladder, from the files the run draws from; the stepping check on the same records.
    auto table = std::make_unique<ParentageData>();
    if (Status st = loadSetup(setup.used, *table); !st) return st;
    if (Status st = countCatalogue(*table, 0, table->individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    if (Status st = buildAlleleLadder(*table, inputCatalogue_); !st) return st;
    ladder_ = table->alleleLadder;
    drawing_->setLadder(ladder_);

    openFiles(false);
    const std::vector<UsedLocus> loci = usedLoci(setup.used, ladder_);
    writeGlobalResultsHeader(global_.out(), facts_, loci);
    for (int c = 0; c < OriginClassCount; ++c)
        if (keep_[c]) writePartialResultsHeader(partial_[c].out(), facts_, static_cast<OriginClass>(c));
    writeDetailedSummaryHeader(detailed_.out(), facts_, loci);
    summary_.out();
    if (s_.writeServiceFile)
        writeServiceHeader(service_.out(), inputCatalogue_.alleleValues, ladder_, locusCount_);
    if (s_.keepMatrices) matrices_.out();
    if (sequence) writeSequenceHeader(sequence_.out(), facts_);

    checkStepping(*table, inputCatalogue_.alleleValues, steppingFile_.out());
    if (table->steppingError) {
        stepping_ = true;
        return {};
    }

    if (sequence) {
        setTotal_ = static_cast<std::uint64_t>(locusCount_);
        SequenceSteps steps(s_.loci, locusCount_);
        if (Status st = runIterations(steps); !st) return st;
        writeSequenceTable(sequence_.out(), sequenceRows_);
    } else {
        SingleSet single(setup);
        if (Status st = runIterations(single); !st) return st;
    }
    if (s_.keepMatrices && iterated_) {
        reportCatalogue(matrices_.out(), *table, inputCatalogue_, InputCatalogueTitle);
        ParentageData last = ParentageData();
        last.locusCount = locusCount_;
        for (int l = 0; l < locusCount_; ++l) last.locusNames[l] = s_.locusNames[l];
        last.locusUsed = table->locusUsed;
        matrices_.out().endl(2);
        reportCatalogue(matrices_.out(), last, lastOffspringCatalogue_, OffspringCatalogueTitle);
    }
    return {};
}

Status NonSexedEngine::runSubsets() {
    const NonSexedSimulationPaths& p = s_.paths;
    for (const std::string* path : {&p.globalResults, &p.partialTwoCollected, &p.partialOneCollected,
                                    &p.partialNoCollected, &p.summary, &p.detailedSummary, &p.service, &p.matrices,
                                    &p.pseudoCollectedParents, &p.pseudoOffspring, &p.uncollectedParents})
        std::remove(path->c_str());
    openFiles(true);
    writeSubsetGlobalHeader(global_.out(), facts_);
    writeSubsetSummaryHeader(summary_.out(), facts_);

    LociSet all;
    for (int l = 0; l < locusCount_; ++l) all.used[l] = 1;
    auto table = std::make_unique<ParentageData>();
    if (Status st = loadSetup(all.used, *table); !st) return st;
    if (Status st = countCatalogue(*table, 0, table->individualCount, inputCatalogue_); !st) return st;
    sortCatalogue(inputCatalogue_, locusCount_);
    checkStepping(*table, inputCatalogue_.alleleValues, steppingFile_.out());
    if (table->steppingError) {
        stepping_ = true;
        return {};
    }
    setTotal_ = 0;
    for (int k = std::max(s_.startSize, 1); k <= locusCount_; ++k) setTotal_ += subsetCount(locusCount_, k);
    Subsets subsets(s_.startSize, locusCount_, criterionMet_);
    return runIterations(subsets);
}

Status NonSexedEngine::runIterations(LociSetSource& sets) {
    const int threads = effectiveThreadCount(s_.threads);
    const std::size_t capacity = static_cast<std::size_t>(std::max(2 * threads, 2));
    const bool subsets = s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets;
    const bool minimal = s_.strategy == LociStrategy::MinimalSubsets;
    LociSet current;
    bool haveSet = false;
    int nextIteration = s_.iterations;
    std::vector<IterationJob> batch;
    std::vector<LociSet> batchSets;
    std::vector<bool> lastOfSize;
    while (true) {
        batch.clear();
        batchSets.clear();
        lastOfSize.clear();
        bool finished = false;
        bool currentLastOfSize = false;
        while (batch.size() < capacity) {
            if (!haveSet || nextIteration == s_.iterations) {
                if (minimal && sets.sizeBoundaryAhead() && !batch.empty()) break;
                if (!sets.next(current)) {
                    finished = true;
                    break;
                }
                currentLastOfSize = sets.lastOfSize(current);
                haveSet = true;
                nextIteration = 0;
            }
            IterationJob job;
            job.firstOfSet = nextIteration == 0;
            job.lastOfSet = nextIteration == s_.iterations - 1;
            job.printMatrices = job.firstOfSet && s_.keepMatrices;
            if (Status st = drawing_->draw(current, nextIteration, subsets, job); !st) return st;
            batch.push_back(std::move(job));
            batchSets.push_back(current);
            lastOfSize.push_back(currentLastOfSize);
            ++nextIteration;
        }
        if (batch.empty()) break;

        std::vector<IterationResult> results(batch.size());
        const int jobs = static_cast<int>(batch.size());
        if (jobs >= threads) {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
            for (int k = 0; k < jobs; ++k)
                results[k] = allocateIteration(batch[k], s_.maxOffsetTolerance, 2 * digits_, s_.writeServiceFile, 1);
        } else {
            for (int k = 0; k < jobs; ++k)
                results[k] =
                    allocateIteration(batch[k], s_.maxOffsetTolerance, 2 * digits_, s_.writeServiceFile, threads);
        }
        for (int k = 0; k < jobs; ++k) {
            const LociSet& set = batchSets[k];
            mergeIteration(batch[k], results[k], set);
            if (subsets && batch[k].lastOfSet && lastOfSize[k] && minimal && criterionMet_)
                writeSuccessLine(summary_.out(), s_.criterion, set.size);
            batch[k].table.reset();
        }
        if (finished) break;
    }
    return {};
}

void NonSexedEngine::mergeIteration(const IterationJob& job, const IterationResult& r, const LociSet& set) {
    const bool subsets = s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets;
    const bool sequence = s_.strategy == LociStrategy::CumulativeSequence;
    const bool describedSet = !subsets && (!sequence || set.size == locusCount_);
    if (job.firstOfSet) {
        iterations_.clear();
        setLoci_ = usedLoci(set.used, job.table->alleleLadder);
        if (subsets) {
            if (set.size != bannerSize_) {
                bannerSize_ = set.size;
                writeSizeBanner(global_.out(), BannerFile::Results, set.size);
                for (int c = 0; c < OriginClassCount; ++c)
                    if (keep_[c]) writeSizeBanner(partial_[c].out(), BannerFile::Results, set.size);
                if (s_.keepMatrices) writeSizeBanner(matrices_.out(), BannerFile::Matrices, set.size);
                writeSizeBanner(summary_.out(), BannerFile::Summary, set.size);
            }
            writeChoiceOfLociLine(global_.out(), setLoci_);
            for (int c = 0; c < OriginClassCount; ++c)
                if (keep_[c]) writeChoiceOfLociLine(partial_[c].out(), setLoci_);
            if (s_.keepMatrices) writeChoiceOfLociLine(matrices_.out(), setLoci_);
            writeSummaryChoiceOfLoci(summary_.out(), setLoci_);
        }
        if (sequence) {
            std::vector<UsedLocus> ordered;
            for (int position = 1; position <= set.size; ++position)
                for (int l = 0; l < locusCount_; ++l)
                    if (s_.loci.sequenceIndices[l] == position) ordered.push_back({s_.locusNames[l], 0});
            writeSequenceStep(sequence_.out(), set.size, ordered);
        }
    }
    if (job.printMatrices) matrices_.out().text(job.productionMatrices).text(r.allocationMatrices);
    if (s_.writeServiceFile) service_.out().text(r.traces);

    const IterationValues v = scoreIteration(r, facts_.counts, facts_.p);
    iterations_.push_back(v);
    const int number = job.iteration + 1;
    if (describedSet) {
        writeGlobalResultsIteration(global_.out(), number, v.globalPairs);
        for (int c = 0; c < OriginClassCount; ++c)
            if (keep_[c]) writePartialResultsIteration(partial_[c].out(), number, static_cast<OriginClass>(c), v.pairs[c]);
        writeDetailedSummaryIteration(detailed_.out(), number, facts_.counts, v);
    }
    lastPseudoCollected_ = job.pseudoCollectedText;
    lastUncollected_ = job.uncollectedText;
    lastPseudoOffspring_ = job.pseudoOffspringText;
    iterated_ = true;

    if (job.lastOfSet) {
        lastOffspringCatalogue_ = job.offspringCatalogue;
        const DecisionSummary decisions = summarizeDecisions(iterations_, facts_.counts);
        const PairSummary pairs = summarizePairOutcomes(iterations_);
        if (subsets || describedSet) {
            for (int c = 0; c < OriginClassCount; ++c)
                if (keep_[c]) writePartialResultsEnd(partial_[c].out(), static_cast<OriginClass>(c), pairs);
            writeGlobalResultsEnd(global_.out(), pairs);
        }
        if (subsets) {
            writeSubsetSummaryRows(summary_.out(), decisions);
            if (s_.keepMatrices) reportCatalogue(matrices_.out(), *job.table, job.tableCatalogue, AllocationCatalogueTitle);
            if (s_.strategy == LociStrategy::MinimalSubsets && criterionReached(decisions.anyCorrect, s_.criterion))
                criterionMet_ = true;
        } else if (describedSet) {
            writeSummary(summary_.out(), facts_, setLoci_, iterations_, decisions);
        }
        if (sequence) sequenceRows_.push_back(sequenceRow(decisions));
    }
    if (s_.progress) s_.progress({set.ordinal + 1, setTotal_, number, s_.iterations});
}

}  // namespace

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    NonSexedEngine engine(settings);
    return engine.run();
}

}  // namespace kivra
