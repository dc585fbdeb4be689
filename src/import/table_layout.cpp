#include "import/table_layout.h"

#include <algorithm>
#include <cctype>

#include "input/input_errors.h"

namespace kivra {
namespace {

// Text: most of the column's cells are neither sizes, allele pairs nor missing codes.
enum class ColumnKind { Empty, Sizes, AllelePairs, Text };

// A header name without case and separators: "Allele 1" and "allele_1" are both "allele1".
std::string plainName(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    const std::string plain = plainName(name);
    for (const char* n : names)
        if (plain == n) return true;
    return false;
}

bool isLocusColumnName(const std::string& name) {
    return isOneOf(name, {"locus", "loci", "marker", "markername", "locusname", "microsatellite"});
}
bool isFirstAlleleName(const std::string& name) {
    return isOneOf(name, {"allele1", "allelea", "a1", "size1", "allele1size"});
}
bool isSecondAlleleName(const std::string& name) {
    return isOneOf(name, {"allele2", "alleleb", "a2", "size2", "allele2size"});
}
bool isAllelesName(const std::string& name) {
    return isOneOf(name, {"allele", "alleles", "genotype", "sizes"});
}
bool isIndividualName(const std::string& name) {
    return isOneOf(name, {"sample", "samplename", "sampleid", "individual", "individualid", "ind", "id",
                          "name", "animal", "fish"});
}
bool isRoleName(const std::string& name) {
    return isOneOf(name, {"role", "type", "status", "generation", "category"});
}
bool isSexName(const std::string& name) {
    return isOneOf(name, {"sex", "gender"});
}

// A header cell that reads as a genotype value: a size, an allele pair or a missing code.
bool looksLikeData(const std::string& cell, const MissingCodes& missing) {
    if (cell.empty()) return false;
    if (missing.matches(cell) || parseSize(cell, true)) return true;
    const auto pair = splitAllelePair(cell);
    return pair && parseSize(pair->first, true) && parseSize(pair->second, true);
}

bool isSeparator(char c) {
    return c == '_' || c == '.' || c == '-' || c == ' ';
}

std::string withoutTrailingSeparators(std::string s) {
    while (!s.empty() && isSeparator(s.back())) s.pop_back();
    return s;
}

// What most of a column's cells hold, so that one mistyped cell is named as such and does not turn
// the column into another layout.
ColumnKind kindOf(const DelimitedTable& table, int column, const MissingCodes& missing) {
    int sizes = 0, pairs = 0, text = 0;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        if (static_cast<std::size_t>(column) >= table.rows.cellCount(k)) continue;
        const std::string cell(table.rows.cell(k, column));
        if (missing.matches(cell)) continue;
        if (parseSize(cell, table.delimiter != ','))
            ++sizes;
        else if (looksLikeAllelePair(cell))
            ++pairs;
        else
            ++text;
    }
    if (text > sizes + pairs) return ColumnKind::Text;
    if (pairs > 0 && pairs >= sizes) return ColumnKind::AllelePairs;
    return sizes + pairs > 0 ? ColumnKind::Sizes : ColumnKind::Empty;
}

bool noCellIn(const DelimitedTable& table, int column) {
    for (std::size_t k = 0; k < table.rows.size(); ++k)
        if (static_cast<std::size_t>(column) < table.rows.cellCount(k) && !table.rows.cell(k, column).empty())
            return false;
    return true;
}

// The first cell of a column that is no size, for messages: "'North' in row 2".
std::string firstTextCell(const DelimitedTable& table, int column, const MissingCodes& missing) {
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        if (static_cast<std::size_t>(column) >= table.rows.cellCount(k)) continue;
        const std::string cell(table.rows.cell(k, column));
        if (missing.matches(cell) || parseSize(cell, table.delimiter != ',')) continue;
        return "'" + shownToken(cell) + "' in row " + std::to_string(table.rows.rowNumber(k));
    }
    return {};
}

int findColumn(const DelimitedTable& table, const std::string& name) {
    const auto& names = table.header.cells;
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

Status namedColumn(const DelimitedTable& table, const std::string& option, const std::string& name,
                   int& column) {
    if (!table.hasHeader) {
        const int columns = static_cast<int>(table.header.cells.size());
        column = -1;
        if (!name.empty() && name.size() <= 4 && name.find_first_not_of("0123456789") == std::string::npos)
            column = std::stoi(name) - 1;
        if (column < 0 || column >= columns)
            return Status::error(table.path + ": " + option + " " + shownToken(name) +
                                 ": a table read with --no-header names its columns by number, 1 to " +
                                 std::to_string(columns));
        return {};
    }
    column = findColumn(table, name);
    if (column < 0)
        return Status::error(table.path + ": " + option + " " + shownToken(name) +
                             " is not a column of the header");
    return {};
}

}  // namespace

std::string columnLabel(const DelimitedTable& table, int column) {
    std::string label = "column " + std::to_string(column + 1);
    if (column < static_cast<int>(table.header.cells.size()) && !table.header.cells[column].empty())
        label += " (" + shownToken(table.header.cells[column]) + ")";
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

bool looksLikeLongTableHeader(const std::vector<std::string>& header) {
    bool locus = false, alleles = false;
    for (const std::string& name : header) {
        locus = locus || isLocusColumnName(name);
        alleles = alleles || isFirstAlleleName(name) || isAllelesName(name);
    }
    return locus && alleles;
}

namespace {

const char* const LayoutHint =
    " (two columns per locus are named like Ssa85a, Ssa85b or Ssa85_1, Ssa85_2 or Ssa85, Ssa85.1; one "
    "column per locus holds cells like 152/160; a long table has columns like Sample, Marker, Allele 1, "
    "Allele 2; other columns can be left out with --ignore-columns)";

int firstColumnNamed(const DelimitedTable& table, bool (*named)(const std::string&),
                     const std::vector<bool>& taken) {
    for (int c = 0; c < static_cast<int>(table.header.cells.size()); ++c)
        if (!taken[c] && named(table.header.cells[c])) return c;
    return -1;
}

Status takeColumn(const DelimitedTable& table, int column, std::vector<bool>& taken) {
    if (taken[column])
        return Status::error(table.path + ": " + columnLabel(table, column) +
                             " is named for two purposes (identifier, role, sex)");
    taken[column] = true;
    return {};
}

// The role, sex and left-out columns the options name.
Status takeNamedColumns(const DelimitedTable& table, const LayoutOptions& options, TableLayout& layout,
                        std::vector<bool>& taken) {
    if (!options.roleColumn.empty()) {
        if (Status st = namedColumn(table, "--role-column", options.roleColumn, layout.roleColumn); !st)
            return st;
        if (Status st = takeColumn(table, layout.roleColumn, taken); !st) return st;
    }
    if (!options.sexColumn.empty()) {
        if (Status st = namedColumn(table, "--sex-column", options.sexColumn, layout.sexColumn); !st)
            return st;
        if (Status st = takeColumn(table, layout.sexColumn, taken); !st) return st;
    }
    for (const auto& name : options.ignoredColumns) {
        int c = -1;
        if (Status st = namedColumn(table, "--ignore-columns", name, c); !st) return st;
        taken[c] = true;
        layout.ignoredColumns.push_back(c);
    }
    return {};
}

Status takeIdColumn(const DelimitedTable& table, const LayoutOptions& options, int fallback,
                    TableLayout& layout, std::vector<bool>& taken) {
    if (!options.idColumn.empty()) {
        if (Status st = namedColumn(table, "--id-column", options.idColumn, layout.idColumn); !st) return st;
    } else {
        layout.idColumn = fallback;
    }
    return takeColumn(table, layout.idColumn, taken);
}

Status analyseLongHeader(const DelimitedTable& table, const LayoutOptions& options, TableLayout& layout) {
    const int columns = static_cast<int>(table.header.cells.size());
    std::vector<bool> taken(columns, false);
    layout.longTable = true;
    layout.locusColumn = firstColumnNamed(table, isLocusColumnName, taken);
    taken[layout.locusColumn] = true;
    layout.allele1Column = firstColumnNamed(table, isFirstAlleleName, taken);
    if (layout.allele1Column >= 0) {
        taken[layout.allele1Column] = true;
        layout.allele2Column = firstColumnNamed(table, isSecondAlleleName, taken);
        if (layout.allele2Column < 0)
            return Status::error(table.path +
                                 ": the header names a long table (one row per individual and "
                                 "locus) with " +
                                 columnLabel(table, layout.allele1Column) +
                                 " but no column of the second allele (like Allele 2)");
        taken[layout.allele2Column] = true;
    } else {
        layout.allele1Column = firstColumnNamed(table, isAllelesName, taken);
        taken[layout.allele1Column] = true;
    }
    if (Status st = takeNamedColumns(table, options, layout, taken); !st) return st;
    int fallback = firstColumnNamed(table, isIndividualName, taken);
    for (int c = 0; fallback < 0 && c < columns; ++c)
        if (!taken[c]) fallback = c;
    if (fallback < 0 && options.idColumn.empty())
        return Status::error(table.path + ": the long table has no column of the individuals (like Sample)");
    if (Status st = takeIdColumn(table, options, fallback, layout, taken); !st) return st;
    for (int c : {layout.locusColumn, layout.allele1Column, layout.allele2Column})
        if (c >= 0 && (c == layout.idColumn || c == layout.roleColumn || c == layout.sexColumn))
            return Status::error(table.path + ": " + columnLabel(table, c) +
                                 " is named for two purposes (identifier, role, sex, locus, allele)");
    for (int c = 0; c < columns; ++c)
        if (!taken[c] && !table.header.cells[c].empty()) layout.ignoredColumns.push_back(c);
    return {};
}

// A header row that reads as genotypes is the first row of a table without header.
Status refuseDataAsHeader(const DelimitedTable& table, const LayoutOptions& options,
                          const std::vector<bool>& taken) {
    int cells = 0, data = 0;
    std::string shown;
    for (int c = 0; c < static_cast<int>(table.header.cells.size()); ++c) {
        const std::string& cell = table.header.cells[c];
        if (taken[c] || cell.empty()) continue;
        ++cells;
        if (!looksLikeData(cell, options.missing)) continue;
        if (++data <= 3) shown += (shown.empty() ? "" : ", ") + shownToken(cell);
    }
    if (data == 0 || 2 * data < cells) return {};
    return Status::error(table.path + ": row 1 looks like data, not a header: it holds sizes (" + shown +
                         (data > 3 ? ", ..." : "") +
                         ") where locus names are expected. A table without a header row is imported with "
                         "--no-header (loci named L1, L2, ... in column order; the other columns named by "
                         "number, like --role-column 2)");
}

// Why a column of text is no locus, and what to do with it.
Status refuseTextColumn(const DelimitedTable& table, const LayoutOptions& options, int c) {
    const std::string& name = table.header.cells[c];
    const std::string where = table.path + ": " + columnLabel(table, c);
    const std::string cell = firstTextCell(table, c, options.missing);
    if (table.hasHeader && isLocusColumnName(name))
        return Status::error(where + " holds locus names (" + cell +
                             "): a long table (one row per individual and locus) also needs columns of the "
                             "alleles named like Allele 1 and Allele 2, or Allele for cells like 152/160");
    const std::string named = table.hasHeader ? name : std::to_string(c + 1);
    std::string hint =
        "name it with --role-column or --sex-column, or leave it out with --ignore-columns " + named;
    if (table.hasHeader && isRoleName(name))
        hint = "if it tells parents from offspring, name it with --role-column " + named +
               ", else leave it out with --ignore-columns " + named;
    else if (table.hasHeader && isSexName(name))
        hint = "if it gives the parents' sex, name it with --sex-column " + named +
               ", else leave it out with --ignore-columns " + named;
    return Status::error(where + " holds text, not allele sizes (" + cell + "): " + hint);
}

// The refusal of column c that stands alone, neither a column of allele pairs nor one of a pair of
// allele columns.
Status notALocus(const DelimitedTable& table, int c, int next, bool pairable) {
    std::string message = table.path + ": " + columnLabel(table, c) + " is not a locus: ";
    if (!table.hasHeader)
        message +=
            "it is the last column of sizes and has no second allele column; a table without header "
            "has two columns per locus, or one column of cells like 152/160";
    else if (pairable)
        message += "it and " + columnLabel(table, next) + " do not share a locus name";
    else
        message += "it has no second allele column";
    return Status::error(message + LayoutHint);
}

// The loci of the columns not taken, in their order: a column of allele pairs, or two neighbouring
// columns of single alleles.
Status takeLocusColumns(const DelimitedTable& table, const LayoutOptions& options,
                        const std::vector<ColumnKind>& kinds, std::vector<bool>& taken, TableLayout& layout) {
    const int columns = static_cast<int>(kinds.size());
    for (int c = 0; c < columns; ++c) {
        if (taken[c]) continue;
        const std::string generated = "L" + std::to_string(layout.loci.size() + 1);
        const std::string& name = table.hasHeader ? table.header.cells[c] : generated;
        if (kinds[c] == ColumnKind::AllelePairs) {
            if (name.empty())
                return Status::error(table.path + ": " + columnLabel(table, c) + " has no locus name");
            layout.loci.push_back({name, c, -1});
            continue;
        }
        int next = c + 1;
        if (!table.hasHeader)
            while (next < columns && taken[next]) ++next;
        const bool pairable = next < columns && !taken[next] && kinds[next] != ColumnKind::AllelePairs;
        const std::string locus = !pairable         ? std::string()
                                  : table.hasHeader ? sharedLocusName(name, table.header.cells[next])
                                                    : generated;
        if (!locus.empty()) {
            layout.loci.push_back({locus, c, next});
            taken[next] = true;
            continue;
        }
        if (table.hasHeader && kinds[c] == ColumnKind::Empty && !name.empty()) {  // "a/b" locus, no genotype
            layout.loci.push_back({name, c, -1});
            continue;
        }
        if (kinds[c] == ColumnKind::Text) return refuseTextColumn(table, options, c);
        return notALocus(table, c, next, pairable);
    }
    return {};
}

}  // namespace

Status analyseHeader(const DelimitedTable& table, const LayoutOptions& options, TableLayout& layout) {
    layout = TableLayout{};
    if (table.hasHeader && looksLikeLongTableHeader(table.header.cells))
        return analyseLongHeader(table, options, layout);
    const int columns = static_cast<int>(table.header.cells.size());
    std::vector<bool> taken(columns, false);
    if (Status st = takeNamedColumns(table, options, layout, taken); !st) return st;
    if (Status st = takeIdColumn(table, options, 0, layout, taken); !st) return st;
    if (table.hasHeader)
        if (Status st = refuseDataAsHeader(table, options, taken); !st) return st;

    std::vector<ColumnKind> kinds(columns);
    for (int c = 0; c < columns; ++c) kinds[c] = kindOf(table, c, options.missing);
    // A delimiter at the end of the header opens columns with no name and no value (without a header:
    // no cell at all, as a locus whose genotypes are all missing still has its zeros).
    for (int c = columns - 1; c >= 0 && table.header.cells[c].empty() && kinds[c] == ColumnKind::Empty &&
                              (table.hasHeader || noCellIn(table, c));
         --c)
        taken[c] = true;
    // Without a header the columns pair up by place: a column of text would pair with its neighbour.
    if (!table.hasHeader)
        for (int c = 0; c < columns; ++c)
            if (!taken[c] && kinds[c] == ColumnKind::Text) return refuseTextColumn(table, options, c);

    if (Status st = takeLocusColumns(table, options, kinds, taken, layout); !st) return st;
    if (layout.loci.empty()) return Status::error(table.path + ": the header names no locus");
    return {};
}

}  // namespace kivra
