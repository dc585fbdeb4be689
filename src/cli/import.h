#pragma once

#include <ostream>
#include <string>

#include "import/table_import.h"

namespace CLI {
class App;
}

namespace kivra::cli {

struct ImportOptions {
    std::string table, out, idColumn, roleColumn, sexColumn, ignoreColumns;
    std::string units;    // LOCUS=U,...
    std::string missing;  // CODE,...
    bool missingGiven = false;
    bool noHeader = false;
    bool bin = false;
    std::string ambiguous = "missing";  // missing | refuse
    int digits = 0;
    std::string dropLoci;
    bool dropIncompleteParents = false;
};

CLI::App* addImportCommand(CLI::App& app, ImportOptions& options);

// Imports the table; the summary goes to out, refusals and warnings to err.
int runImport(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
