#pragma once

#include <string>

#include "allocation/run_settings.h"
#include "model/result.h"

namespace kivra {

// Checks the path given for the pedigree table of the run s before the run: it must be a regular file
// or a new name in an existing folder, neither an input file of the run nor one of its result files.
// A symbolic link is written through. The file the table will be written to, or a usage failure naming
// the path ("--table <path>: ...").
Result<std::string> pedigreeTableFile(const std::string& path, const RunSettings& s);

}  // namespace kivra
