#include "import/table_layout.h"

#include <algorithm>

namespace kivra {
namespace {

enum class ColumnKind { Empty, Sizes, AllelePairs };

bool isSeparator(char c) {
    return c == '_' || c == '.' || c == '-' || c == ' ';
}

std::string withoutTrailingSeparators(std::string s) {
    while (!s.empty() && isSeparator(s.back())) s.pop_back();
    return s;
}

ColumnKind kindOf(const DelimitedTable& table, int column, const MissingCodes& missing) {
    ColumnKind kind = ColumnKind::Empty;
    for (const TableRow& row : table.rows) {
        if (column >= static_cast<int>(row.cells.size())) continue;
        const std::string& cell = row.cells[column];
        if (missing.matches(cell)) continue;
        if (looksLikeAllelePair(cell)) return ColumnKind::AllelePairs;
        kind = ColumnKind::Sizes;
    }
    return kind;
}

int findColumn(const DelimitedTable& table, const std::string& name) {
    const auto& names = table.header.cells;
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

Status namedColumn(const DelimitedTable& table, const std::string& option, const std::string& name,
                   int& column) {
    column = findColumn(table, name);
    if (column < 0)
        return Status::error(table.path + ": " + option + " " + name + " is not a column of the header");
    return {};
}

}  // namespace

std::string columnLabel(const DelimitedTable& table, int column) {
    std::string label = "column " + std::to_string(column + 1);
    if (column < static_cast<int>(table.header.cells.size()) && !table.header.cells[column].empty())
        label += " (" + table.header.cells[column] + ")";
    return label;
}

std::string sharedLocusName(const std::string& first, const std::string& second) {
    if (first.empty()) return {};
    if (second.empty() || second == first) return first;
    // "Ssa85" + "Ssa85.1" / "Ssa85_2" / "Ssa85b"
    if (second.size() > first.size() && second.compare(0, first.size(), first) == 0) {
        std::string rest = second.substr(first.size());
        if (rest.size() == 2 && isSeparator(rest[0])) rest.erase(0, 1);
        if (rest == "1" || rest == "2" || rest == "b" || rest == "B") return withoutTrailingSeparators(first);
    }
    // "Ssa85a" + "Ssa85b", "Ssa85_1" + "Ssa85_2", "Ssa85A" + "Ssa85B"
    static const char* const endings[][2] = {{"a", "b"}, {"A", "B"}, {"1", "2"}};
    if (first.size() == second.size() && first.size() >= 2) {
        const std::size_t stem = first.size() - 1;
        if (first.compare(0, stem, second, 0, stem) == 0)
            for (const auto& pair : endings)
                if (first[stem] == pair[0][0] && second[stem] == pair[1][0])
                    return withoutTrailingSeparators(first.substr(0, stem));
    }
    return {};
}

Status analyseHeader(const DelimitedTable& table, const LayoutOptions& options, TableLayout& layout) {
    layout = TableLayout{};
    const int columns = static_cast<int>(table.header.cells.size());
    if (!options.idColumn.empty()) {
        if (Status st = namedColumn(table, "--id-column", options.idColumn, layout.idColumn); !st) return st;
    }
    if (!options.roleColumn.empty()) {
        if (Status st = namedColumn(table, "--role-column", options.roleColumn, layout.roleColumn); !st)
            return st;
    }
    if (!options.sexColumn.empty()) {
        if (Status st = namedColumn(table, "--sex-column", options.sexColumn, layout.sexColumn); !st)
            return st;
    }
    std::vector<bool> taken(columns, false);
    for (int c : {layout.idColumn, layout.roleColumn, layout.sexColumn})
        if (c >= 0) {
            if (taken[c])
                return Status::error(table.path + ": " + columnLabel(table, c) +
                                     " is named for two purposes (identifier, role, sex)");
            taken[c] = true;
        }
    for (const auto& name : options.ignoredColumns) {
        int c = -1;
        if (Status st = namedColumn(table, "--ignore-columns", name, c); !st) return st;
        taken[c] = true;
        layout.ignoredColumns.push_back(c);
    }

    std::vector<ColumnKind> kinds(columns);
    for (int c = 0; c < columns; ++c) kinds[c] = kindOf(table, c, options.missing);
    // A delimiter at the end of the header opens columns with no name and no value.
    for (int c = columns - 1; c >= 0 && table.header.cells[c].empty() && kinds[c] == ColumnKind::Empty; --c)
        taken[c] = true;

    for (int c = 0; c < columns; ++c) {
        if (taken[c]) continue;
        const std::string& name = table.header.cells[c];
        if (kinds[c] == ColumnKind::AllelePairs) {
            if (name.empty())
                return Status::error(table.path + ": " + columnLabel(table, c) + " has no locus name");
            layout.loci.push_back({name, c, -1});
            continue;
        }
        const int next = c + 1;
        const bool pairable = next < columns && !taken[next] && kinds[next] != ColumnKind::AllelePairs;
        const std::string locus = pairable ? sharedLocusName(name, table.header.cells[next]) : std::string();
        if (!locus.empty()) {
            layout.loci.push_back({locus, c, next});
            taken[next] = true;
            continue;
        }
        if (kinds[c] == ColumnKind::Empty && !name.empty()) {  // "a/b" locus with no genotype at all
            layout.loci.push_back({name, c, -1});
            continue;
        }
        std::string message = table.path + ": " + columnLabel(table, c) + " is not a locus: ";
        if (pairable)
            message += "it and " + columnLabel(table, next) + " do not share a locus name";
        else
            message += "it has no second allele column";
        return Status::error(message +
                             " (two columns per locus are named like Ssa85a, Ssa85b or Ssa85_1, Ssa85_2 or "
                             "Ssa85, Ssa85.1; one column per locus holds cells like 152/160; other columns "
                             "can be left out with --ignore-columns)");
    }
    if (layout.loci.empty()) return Status::error(table.path + ": the header names no locus");
    return {};
}

}  // namespace kivra
