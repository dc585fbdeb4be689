#include "simulation/run_files.h"

#include <algorithm>

namespace kivra {

RunFiles::RunFiles(std::vector<std::string> paths)
    : paths_(std::move(paths)),
      files_(std::make_unique<ResultFile[]>(paths_.size())),
      generated_(paths_.size()),
      hasGenerated_(paths_.size(), 0) {}

TextWriter& RunFiles::operator[](int id) {
    ResultFile& file = files_[id];
    if (!file.opened()) file.open(paths_[id]);
    return file.writer();
}

void RunFiles::replace(int id, std::string text) {
    generated_[id] = std::move(text);
    hasGenerated_[id] = 1;
}

Status RunFiles::commit(const std::vector<int>& dropped, const std::vector<CompanionFile>& companions,
                        const RunRecord& record, std::uint32_t seed, const std::string& recordPath) {
    RunRecord withSeed = record;
    withSeed.add("seed", std::to_string(seed));
    RunCommit commit;
    commit.recordPath = recordPath;
    commit.record = &withSeed;
    std::vector<ResultFile*> files;
    std::vector<const ResultFile*> droppedFiles;
    for (int id = 0; id < static_cast<int>(paths_.size()); ++id) {
        const bool drop = std::find(dropped.begin(), dropped.end(), id) != dropped.end();
        if (hasGenerated_[id] && !drop) (*this)[id].text(generated_[id]);
        if (files_[id].opened()) {
            files.push_back(&files_[id]);
            if (drop) droppedFiles.push_back(&files_[id]);
        } else if (drop && !paths_[id].empty()) {
            commit.removed.push_back(paths_[id]);
        }
    }
    if (Status st = companionsReady(companions); !st) return st;
    CompanionResults companionFiles(companions);
    companionFiles.addTo(files);
    return commitResultFiles(files, droppedFiles, commit);
}

}  // namespace kivra
