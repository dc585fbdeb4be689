#include "results/tidy_table.h"

#include "results/result_text.h"

namespace kivra::results {

std::optional<std::size_t> TidyTable::column(const std::string& title) const {
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == title) return c;
    return std::nullopt;
}

TidyTableReading readTidyTable(const std::string& path, const std::vector<std::string>& required,
                               std::size_t rowLimit) {
    TidyTableReading reading;
    const auto file = readResultText(path);
    if (!file) return reading;
    TidyTable table;
    table.name = file->name;
    if (file->lines.empty()) {
        reading.error = malformedMessage(*file, 1, "no header line");
        return reading;
    }
    table.columns = splitCells(file->lines.front());
    for (const std::string& title : required)
        if (!table.column(title)) {
            reading.error = malformedMessage(*file, 1, "no column \"" + title + "\"");
            return reading;
        }
    for (std::size_t i = 1; i < file->lines.size(); ++i) {
        if (file->lines[i].empty() && i + 1 == file->lines.size()) break;
        std::vector<std::string> cells = splitCells(file->lines[i]);
        if (cells.size() != table.columns.size()) {
            reading.error = malformedMessage(*file, i + 1,
                                             std::to_string(cells.size()) + " cells under " +
                                                 std::to_string(table.columns.size()) + " column titles");
            return reading;
        }
        if (rowLimit == 0 || table.rows.size() < rowLimit) table.rows.push_back(std::move(cells));
    }
    reading.table = std::move(table);
    return reading;
}

}  // namespace kivra::results
