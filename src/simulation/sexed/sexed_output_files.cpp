#include "simulation/sexed/sexed_output_files.h"

#include <algorithm>

namespace kivra {

SexedOutputFiles::SexedOutputFiles(const SexedSimulationPaths& p)
    : paths_{p.globalResults,
             p.partial[0],
             p.partial[1],
             p.partial[2],
             p.partial[3],
             p.detailed,
             p.summary,
             p.sequenceResults,
             p.service,
             p.transmissionMatrices,
             p.steppingError,
             p.pseudoCollectedMales,
             p.pseudoCollectedFemales,
             p.uncollectedMales,
             p.uncollectedFemales,
             p.pseudoOffspring,
             p.confidence,
             p.summaryTable,
             p.subsetRanking,
             p.subsetSummary} {}

TextWriter& SexedOutputFiles::operator[](Id id) {
    ResultFile& file = files_[id];
    if (!file.opened()) file.open(paths_[id]);
    return file.writer();
}

void SexedOutputFiles::replace(Id id, std::string text) {
    generated_[id] = std::move(text);
    hasGenerated_[id] = true;
}

Status SexedOutputFiles::commit(const std::vector<Id>& dropped, const std::vector<CompanionFile>& companions,
                                RunCommit commit) {
    std::vector<ResultFile*> files;
    std::vector<const ResultFile*> droppedFiles;
    for (int id = 0; id < Count; ++id) {
        const bool drop = std::find(dropped.begin(), dropped.end(), static_cast<Id>(id)) != dropped.end();
        if (hasGenerated_[id] && !drop) (*this)[static_cast<Id>(id)].text(generated_[id]);
        if (files_[id].opened()) {
            files.push_back(&files_[id]);
            if (drop) droppedFiles.push_back(&files_[id]);
        } else if (drop && !paths_[id].empty()) {
            commit.removed.push_back(paths_[id]);
        }
    }
    CompanionResults companionFiles(companions);
    companionFiles.addTo(files);
    return commitResultFiles(files, droppedFiles, commit);
}

}  // namespace kivra
