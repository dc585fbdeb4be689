#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/companion_files.h"
#include "model/result_file.h"
#include "model/run_messages.h"
#include "simulation/nonsexed/nonsexed_mode.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"

namespace kivra::nonsexed {

// A choice or a sequence ends with the sequence table and the reports of the allele catalogues.
void NonSexedMode::endRun() {
    if (runsSubsets(s_.strategy)) return;
    if (s_.strategy == LociStrategy::CumulativeSequence) writeSequenceTable(sequence_.out(), sequenceRows_);
    if (s_.keepMatrices && iterated_) {
        const ParentageData& table = *setupTable_;
        reportCatalogue(matrices_.out(), table, inputCatalogue_, InputCatalogueTitle);
        ParentageData last = ParentageData();
        last.locusCount = locusCount_;
        for (int l = 0; l < locusCount_; ++l) last.locusNames[l] = s_.locusNames[l];
        last.locusUsed = table.locusUsed;
        matrices_.out().endl(2);
        reportCatalogue(matrices_.out(), last, lastOffspringCatalogue_, OffspringCatalogueTitle);
    }
}

Status NonSexedMode::commit(RunEnd) {
    tables_.finish();
    return commitFiles();
}

SimulationOutcome NonSexedMode::completed() {
    return {RunResult::Completed, NonSexedSimulationCompletedMessage, tables_.answer()};
}

// Moves the files of the run into place, leaving out (and removing any earlier copy of) the ones the
// end of the run deletes.
Status NonSexedMode::commitFiles() {
    // A run that gives no critical values removes those of an earlier run.
    if (!confidenceWritten_) confidenceFile_.out();
    RunFile* results[] = {&global_,         &partial_[0],   &partial_[1],    &partial_[2],   &summary_,
                          &detailed_,       &service_,      &matrices_,      &sequence_,     &steppingFile_,
                          &confidenceFile_, &summaryTable_, &subsetRanking_, &subsetSummary_};
    std::vector<ResultFile*> files;
    std::vector<const ResultFile*> dropped;
    if (!confidenceWritten_) dropped.push_back(confidenceFile_.file());
    for (RunFile* f : results)
        if (f->opened()) files.push_back(f->file());
    if (stepping_) {
        for (RunFile* f : results)
            if (f != &steppingFile_ && f->opened()) dropped.push_back(f->file());
    } else {
        for (int c = 0; c < OriginClassCount; ++c)
            if (!keep_[c] && partial_[c].opened()) dropped.push_back(partial_[c].file());
        if (!s_.keepMatrices && matrices_.opened()) dropped.push_back(matrices_.file());
        if (!s_.writeServiceFile && service_.opened()) dropped.push_back(service_.file());
        if (steppingFile_.opened()) dropped.push_back(steppingFile_.file());
        if (!runsSubsets(s_.strategy))
            for (RunFile* f : {&subsetRanking_, &subsetSummary_})
                if (f->opened()) dropped.push_back(f->file());
        if (iterated_) {
            // The generated files keep the last iteration's parents and pseudo-offspring.
            if (!s_.parental) pseudoCollectedFile_.out().text(lastPseudoCollected_);
            if (s_.uncollectedEstimate != 0) uncollectedFile_.out().text(lastUncollected_);
            pseudoOffspringFile_.out().text(lastPseudoOffspring_);
            for (RunFile* f : {&pseudoCollectedFile_, &uncollectedFile_, &pseudoOffspringFile_})
                if (f->opened()) files.push_back(f->file());
        }
    }
    CompanionResults companions(s_.companions);
    companions.addTo(files);
    RunCommit commit;
    if (s_.strategy == LociStrategy::AllSubsets || s_.strategy == LociStrategy::MinimalSubsets) {
        // A subsets run starts afresh: the earlier run's files it does not write again go.
        const NonSexedSimulationPaths& p = s_.paths;
        for (const std::string* path :
             {&p.globalResults, &p.partialTwoCollected, &p.partialOneCollected, &p.partialNoCollected,
              &p.summary, &p.detailedSummary, &p.service, &p.matrices, &p.pseudoCollectedParents,
              &p.pseudoOffspring, &p.uncollectedParents})
            if (std::none_of(files.begin(), files.end(),
                             [path](const ResultFile* f) { return f->path() == *path; }))
                commit.removed.push_back(*path);
    }
    RunRecord record = s_.record;
    record.add("seed", std::to_string(s_.seed));
    commit.recordPath = s_.paths.runRecord;
    commit.record = &record;
    return commitResultFiles(files, dropped, commit);
}

}  // namespace kivra::nonsexed
