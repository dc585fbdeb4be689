#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/companion_files.h"
#include "model/result_file.h"
#include "model/run_record.h"
#include "model/status.h"

namespace kivra {

// The result and generated files of a simulation run, each known by its place in the mode's list of
// paths. A result file is created when first written to (or created explicitly) under a temporary
// name; a generated file keeps the text of its last generation. Nothing reaches its path before
// commit, at the end of a run that went well.
class RunFiles {
  public:
    explicit RunFiles(std::vector<std::string> paths);

    TextWriter& operator[](int id);
    void create(int id) { (*this)[id]; }
    bool opened(int id) const { return files_[id].opened(); }
    // A generated file: its text replaces what an earlier generation of the run gave it.
    void replace(int id, std::string text);
    bool generated(int id) const { return hasGenerated_[id] != 0; }

    // Moves every file opened or generated into place, in the order of the paths, except the dropped
    // ones, which end absent from their paths (a file of an earlier run there is removed), with the
    // companions and the run's record (the caller's, with the seed) at recordPath. Nothing is moved
    // when a file failed to be written.
    Status commit(const std::vector<int>& dropped, const std::vector<CompanionFile>& companions,
                  const RunRecord& record, std::uint32_t seed, const std::string& recordPath);

  private:
    std::vector<std::string> paths_;
    std::unique_ptr<ResultFile[]> files_;
    std::vector<std::string> generated_;
    std::vector<char> hasGenerated_;
};

}  // namespace kivra
