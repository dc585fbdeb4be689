#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "model/result.h"
#include "model/result_file.h"

namespace kivra {

// A small file that a run writes into its project folder beside its own results, whose bytes do not
// depend on the run ("Locus statistics.tsv"): it reaches its path with the run's files, or not at all.
// Its bytes are known before the run starts, or are made beside the run (`pending`): a companion whose
// making fails is left out, unless the memory ran out, which fails the run.
struct CompanionFile {
    std::string path;
    std::string bytes;
    std::shared_future<Result<std::string>> pending;
};

// Waits for the companions made beside the run; the failure when the memory ran out making one.
Status companionsReady(const std::vector<CompanionFile>& companions);

// The result files of a run's companions, written whole and committed among the run's files.
class CompanionResults {
  public:
    // Opens and writes a result file per companion; a companion that cannot be created is reported
    // by its status at the commit, as any result file is.
    explicit CompanionResults(const std::vector<CompanionFile>& companions);

    // Adds the files to those the run commits.
    void addTo(std::vector<ResultFile*>& files);

  private:
    std::vector<std::unique_ptr<ResultFile>> files_;
};

}  // namespace kivra
