#pragma once

#include <string>
#include <vector>

#include "model/status.h"

namespace kivra {

struct OutputFile {
    std::string name;
    std::string content;
};

// Writes every file into dir (created when missing) as result files: under temporary names, moved
// into place only when all are written; on failure none of them is left behind. The paths written.
Result<std::vector<std::string>> writeOutputFiles(const std::string& dir,
                                                  const std::vector<OutputFile>& files);

}  // namespace kivra
