#pragma once

#include <cstddef>
#include <cstdint>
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

// The rows below a header, kept as one text and the ends of their cells: a table of many small cells
// takes a few bytes per cell. Reading a row makes a TableRow of it.
class TableRows {
  public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    TableRow operator[](std::size_t k) const;
    int rowNumber(std::size_t k) const { return rows_[k].row; }
    std::size_t cellCount(std::size_t k) const { return cellsEnd(k) - rows_[k].firstCell; }
    std::string_view cell(std::size_t k, std::size_t c) const;
    void push_back(const TableRow& row);
    // Replaces every cell by what change makes of it.
    void changeCells(std::string (*change)(std::string_view));

    class iterator {
      public:
        iterator(const TableRows& rows, std::size_t k) : rows_(&rows), k_(k) {}
        TableRow operator*() const { return (*rows_)[k_]; }
        iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return k_ != other.k_; }

      private:
        const TableRows* rows_;
        std::size_t k_;
    };
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, rows_.size()}; }

  private:
    struct RowStart {
        int row;
        std::size_t firstCell;
    };
    std::size_t cellsEnd(std::size_t k) const {
        return k + 1 < rows_.size() ? rows_[k + 1].firstCell : cellEnds_.size();
    }
    std::string text_;
    std::vector<std::uint32_t> cellEnds_;  // end of each cell in text_
    std::vector<RowStart> rows_;
};

// A table exported by a spreadsheet or a genotyping pipeline: a header row, then one row per
// individual. Rows whose cells are all empty are left out.
struct DelimitedTable {
    std::string path;
    char delimiter = ',';   // ',', ';', '\t', or ' ' for runs of blanks
    bool hasHeader = true;  // false: every row is data and the header's cells are empty
    bool latin1 = false;    // the file was not UTF-8: its cells were read as Latin-1
    TableRow header;
    TableRows rows;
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
