#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/result.h"

namespace kivra::results {

// A tidy table the program wrote (tab-separated, one header line): its column titles and rows.
struct TidyTable {
    std::string name;  // the file's name as shown to the user
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    // The position of a column, or nothing when the table has none of that title.
    std::optional<std::size_t> column(const std::string& title) const;
};

// Reads a tidy table whose header has at least the given columns: nothing when the file does not exist
// or cannot be read, a failure for a row of another width than the header or a missing column.
// rowLimit stops keeping rows (the table is checked to its end all the same); 0 keeps all.
Result<std::optional<TidyTable>> readTidyTable(const std::string& path,
                                               const std::vector<std::string>& required,
                                               std::size_t rowLimit = 0);

}  // namespace kivra::results
