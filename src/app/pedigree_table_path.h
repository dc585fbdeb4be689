#pragma once

#include <string>

#include "allocation/run_settings.h"

namespace kivra {

// Checks the path given for the pedigree table of the run s before the run: it must be a regular file
// or a new name in an existing folder, neither an input file of the run nor one of its result files.
// A symbolic link is written through: written gets the file the table will be written to. Returns
// the message naming the path ("--table <path>: ..."), or empty when the path can take the table.
std::string pedigreeTablePathProblem(const std::string& path, const RunSettings& s, std::string& written);

}  // namespace kivra
