#pragma once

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
    TableRow header;
    std::vector<TableRow> rows;
};

// The delimiter of a table: the most frequent of tab, semicolon and comma outside quotes in its first
// non-empty line (tab first on a tie), or blanks when there is none.
char detectDelimiter(std::string_view text);

// Splits a table's text: an optional UTF-8 byte order mark, CR LF or LF line ends, fields quoted
// with double quotes ("" inside is one quote, a quoted field may span lines).
Status parseDelimitedTable(std::string_view text, const std::string& path, DelimitedTable& table);

Status readDelimitedTable(const std::string& path, DelimitedTable& table);

// "comma", "semicolon", "tab" or "blanks".
std::string delimiterName(char delimiter);

}  // namespace kivra
