#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "model/status.h"

namespace kivra {

// One record of a delimited table: its cells (unquoted, trimmed) and the file row it starts on.
struct TableRow {
    int row = 0;  // 1-based row of the file, as a spreadsheet numbers it
    std::vector<std::string> cells;
};

// A table exported by a spreadsheet or a genotyping pipeline: a header row, then one row per
// individual. Rows whose cells are all empty are left out.
struct DelimitedTable {
    std::string path;
    char delimiter = ',';  // ',', ';', '\t', or ' ' for runs of blanks
    bool hasHeader = true;  // false: every row is data and the header's cells are empty
    bool latin1 = false;    // the file was not UTF-8: its cells were read as Latin-1
    TableRow header;
    std::vector<TableRow> rows;
};

// How much of a table is read before it is refused: no table a run could hold comes near these, and
// reading stops at the first record past them, so a hostile file costs little time and memory.
inline constexpr std::size_t MaxTableCellBytes = 1000;
inline constexpr std::size_t MaxTableColumns = 1000;

struct RowLimit {
    std::size_t rows = static_cast<std::size_t>(-1);
    std::string reason;  // what the limit stands for, for the message
};

struct TableReading {
    bool header = true;  // false: the first row is data
    // Rows below the header read at most, given the header (the first row when there is none).
    std::function<RowLimit(const TableRow& header)> rowLimit;
};

// The delimiter of a table: the most frequent of tab, semicolon and comma outside quotes in its first
// non-empty line (tab first on a tie), or blanks when there is none.
char detectDelimiter(std::string_view text);

// Splits a table: an optional UTF-8 byte order mark, CR LF or LF line ends, fields quoted with double
// quotes ("" inside is one quote, a quoted field may span lines). A table that is not UTF-8 is read
// as Latin-1: its cells are turned into UTF-8.
Status parseDelimitedTable(std::istream& in, const std::string& path, const TableReading& reading,
                           DelimitedTable& table);
Status parseDelimitedTable(std::string_view text, const std::string& path, DelimitedTable& table);

Status readDelimitedTable(const std::string& path, const TableReading& reading, DelimitedTable& table);
Status readDelimitedTable(const std::string& path, DelimitedTable& table);

// "comma", "semicolon", "tab" or "blanks".
std::string delimiterName(char delimiter);

}  // namespace kivra
