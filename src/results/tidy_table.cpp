#include "results/tidy_table.h"

#include "results/result_text.h"

namespace kivra::results {

std::optional<std::size_t> TidyTable::column(const std::string& title) const {
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == title) return c;
    return std::nullopt;
}

Result<std::optional<TidyTable>> readTidyTable(const std::string& path,
                                               const std::vector<std::string>& required,
                                               std::size_t rowLimit) {
    using Reading = Result<std::optional<TidyTable>>;
    const auto file = readResultText(path);
    if (!file) return std::optional<TidyTable>();
    TidyTable table;
    table.name = file->name;
    if (file->lines.empty()) return Reading::error(malformedMessage(*file, 1, "no header line"));
    table.columns = splitCells(file->lines.front());
    for (const std::string& title : required)
        if (!table.column(title))
            return Reading::error(malformedMessage(*file, 1, "no column \"" + title + "\""));
    for (std::size_t i = 1; i < file->lines.size(); ++i) {
        if (file->lines[i].empty() && i + 1 == file->lines.size()) break;
        std::vector<std::string> cells = splitCells(file->lines[i]);
        if (cells.size() != table.columns.size())
            return Reading::error(malformedMessage(*file, i + 1,
                                                   std::to_string(cells.size()) + " cells under " +
                                                       std::to_string(table.columns.size()) +
                                                       " column titles"));
        if (rowLimit == 0 || table.rows.size() < rowLimit) table.rows.push_back(std::move(cells));
    }
    return std::optional<TidyTable>(std::move(table));
}

}  // namespace kivra::results
