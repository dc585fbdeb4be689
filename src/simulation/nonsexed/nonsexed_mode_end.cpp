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
    if (s_.strategy == LociStrategy::CumulativeSequence)
        writeSequenceTable(files_[NonSexedFiles::Sequence], sequenceRows_);
    if (s_.keepMatrices && iterated_) {
        const ParentageData& table = *setupTable_;
        reportCatalogue(files_[NonSexedFiles::Matrices], table, inputCatalogue_, InputCatalogueTitle);
        ParentageData last = ParentageData();
        last.locusCount = locusCount_;
        for (int l = 0; l < locusCount_; ++l) last.locusNames[l] = s_.locusNames[l];
        last.locusUsed = table.locusUsed;
        files_[NonSexedFiles::Matrices].endl(2);
        reportCatalogue(files_[NonSexedFiles::Matrices], last, lastOffspringCatalogue_,
                        OffspringCatalogueTitle);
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
    using F = NonSexedFiles;
    std::vector<int> dropped;
    const auto dropWritten = [&](int id) {
        if (files_.opened(id)) dropped.push_back(id);
    };
    // A run that gives no critical values removes those of an earlier run.
    if (!confidenceWritten_) {
        files_.create(F::Confidence);
        dropped.push_back(F::Confidence);
    }
    if (stepping_) {
        for (int id = F::Global; id <= F::SubsetSummary; ++id)
            if (id != F::SteppingError) dropWritten(id);
    } else {
        for (int c = 0; c < OriginClassCount; ++c)
            if (!keep_[c]) dropWritten(F::Partial0 + c);
        if (!s_.keepMatrices) dropWritten(F::Matrices);
        if (!s_.writeServiceFile) dropWritten(F::Service);
        dropWritten(F::SteppingError);
        if (!runsSubsets(s_.strategy)) {
            dropWritten(F::SubsetRanking);
            dropWritten(F::SubsetSummary);
        }
        if (iterated_) {
            // The generated files keep the last iteration's parents and pseudo-offspring.
            if (!s_.parental) files_.replace(F::PseudoCollected, lastPseudoCollected_);
            if (s_.uncollectedEstimate != 0) files_.replace(F::Uncollected, lastUncollected_);
            files_.replace(F::PseudoOffspring, lastPseudoOffspring_);
        }
    }
    if (runsSubsets(s_.strategy)) {
        // A subsets run starts afresh: the earlier run's files it does not write again go.
        for (int id : {F::Global, F::Partial0, F::Partial1, F::Partial2, F::Summary, F::Detailed, F::Service,
                       F::Matrices, F::PseudoCollected, F::PseudoOffspring, F::Uncollected})
            if (!files_.opened(id) && !files_.generated(id)) dropped.push_back(id);
    }
    return files_.commit(dropped, s_.companions, s_.record, s_.seed, s_.paths.runRecord);
}

}  // namespace kivra::nonsexed
