#include "import/delimited_table.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/input_errors.h"
#include "input/tokens.h"
#include "model/utf8_text.h"

namespace kivra {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Enough of the start of a table to find its delimiter.
constexpr std::size_t DelimiterLookahead = std::size_t{1} << 20;
constexpr std::size_t ReadChunk = std::size_t{1} << 16;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool allBlank(const std::string& s) {
    for (char c : s)
        if (!isBlank(c)) return false;
    return true;
}

bool allEmpty(const std::vector<std::string>& cells) {
    for (const auto& c : cells)
        if (!c.empty()) return false;
    return true;
}

// The bytes of a stream, read a chunk at a time.
class TextSource {
  public:
    explicit TextSource(std::istream& in) : in_(in) {}

    // At least n bytes ahead of the read position, fewer only at the end of the stream.
    std::string_view ahead(std::size_t n) {
        if (buffer_.size() - pos_ < n) {
            buffer_.erase(0, pos_);
            pos_ = 0;
            while (buffer_.size() < n && in_) {
                const std::size_t had = buffer_.size();
                buffer_.resize(had + ReadChunk);
                in_.read(buffer_.data() + had, static_cast<std::streamsize>(ReadChunk));
                buffer_.resize(had + static_cast<std::size_t>(in_.gcount()));
            }
        }
        return std::string_view(buffer_).substr(pos_);
    }

    int peek() {
        const std::string_view next = ahead(1);
        return next.empty() ? -1 : static_cast<unsigned char>(next[0]);
    }
    int peekSecond() {
        const std::string_view next = ahead(2);
        return next.size() < 2 ? -1 : static_cast<unsigned char>(next[1]);
    }
    void skip(std::size_t n = 1) { pos_ += n; }
    bool failed() const { return in_.bad(); }

  private:
    std::istream& in_;
    std::string buffer_;
    std::size_t pos_ = 0;
};

// Splits the text into records; cells are unquoted and trimmed. Stops with a message at an unclosed
// quote, a cell longer than MaxTableCellBytes and a record of more than MaxTableColumns cells.
class TableSplitter {
  public:
    TableSplitter(TextSource& source, const std::string& path, char delimiter)
        : source_(source), path_(path), delimiter_(delimiter) {}

    // Reads the next record; false at the end of the text or after a failure (error()).
    bool next(TableRow& record) {
        record.cells.clear();
        if (source_.peek() < 0) return false;
        record.row = line_;
        std::string cell;
        bool cellStarted = false;  // blanks mode: a cell is open
        int c;
        while ((c = source_.peek()) >= 0) {
            if (c == '\r' || c == '\n') {
                consumeLineEnd(c);
                break;
            }
            if (c == '"' && allBlank(cell)) {
                cell.clear();
                if (!readQuoted(record, cell)) return false;
                cellStarted = true;
                continue;
            }
            if (delimiter_ == ' ' ? isBlank(static_cast<char>(c)) : c == delimiter_) {
                source_.skip();
                if (delimiter_ != ' ' || cellStarted)
                    if (!push(record, cell)) return false;
                cellStarted = false;
                cell.clear();
                continue;
            }
            if (!append(record, cell, static_cast<char>(c))) return false;
            cellStarted = true;
            source_.skip();
        }
        if (delimiter_ != ' ' || cellStarted)
            if (!push(record, cell)) return false;
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    void consumeLineEnd(int c) {
        if (c == '\r' && source_.peekSecond() == '\n') source_.skip();
        source_.skip();
        ++line_;
    }

    bool append(const TableRow& record, std::string& cell, char c) {
        cell += c;
        if (cell.size() <= MaxTableCellBytes) return true;
        error_ = path_ + " row " + std::to_string(record.row) + ", column " +
                 std::to_string(record.cells.size() + 1) + ": a cell of more than " +
                 std::to_string(MaxTableCellBytes) + " bytes ('" + shownToken(cell) +
                 "'); no cell of a genotype table is that long";
        return false;
    }

    bool push(TableRow& record, const std::string& cell) {
        if (record.cells.size() == MaxTableColumns) {
            error_ = path_ + " row " + std::to_string(record.row) + ": more than " +
                     std::to_string(MaxTableColumns) + " cells; a genotype table has at most " +
                     std::to_string(MaxTableColumns) + " columns";
            return false;
        }
        record.cells.push_back(trimmed(cell));
        return true;
    }

    // At an opening quote: appends the quoted text to cell; false when the quote is never closed.
    bool readQuoted(const TableRow& record, std::string& cell) {
        const int openedOn = line_;
        source_.skip();
        int c;
        while ((c = source_.peek()) >= 0) {
            if (c == '"') {
                source_.skip();
                if (source_.peek() != '"') return true;
                source_.skip();
                if (!append(record, cell, '"')) return false;
                continue;
            }
            if (c == '\r' || c == '\n') {
                if (!append(record, cell, '\n')) return false;
                consumeLineEnd(c);
                continue;
            }
            if (!append(record, cell, static_cast<char>(c))) return false;
            source_.skip();
        }
        error_ = path_ + " row " + std::to_string(openedOn) + ": a quoted field is never closed (missing \")";
        return false;
    }

    TextSource& source_;
    const std::string& path_;
    char delimiter_;
    int line_ = 1;
    std::string error_;
};

// A table whose bytes are not all UTF-8 comes from a program writing Latin-1 (Windows-1252).
void readAsLatin1IfNotUtf8(DelimitedTable& table) {
    bool allUtf8 = true;
    for (const auto& cell : table.header.cells) allUtf8 = allUtf8 && isUtf8(cell);
    for (std::size_t k = 0; allUtf8 && k < table.rows.size(); ++k)
        for (std::size_t c = 0; allUtf8 && c < table.rows.cellCount(k); ++c)
            allUtf8 = isUtf8(table.rows.cell(k, c));
    if (allUtf8) return;
    table.latin1 = true;
    for (auto& cell : table.header.cells) cell = latin1ToUtf8(cell);
    table.rows.changeCells(latin1ToUtf8);
}

}  // namespace

TableRow TableRows::operator[](std::size_t k) const {
    TableRow row;
    row.row = rows_[k].row;
    const std::size_t end = cellsEnd(k);
    row.cells.reserve(end - rows_[k].firstCell);
    for (std::size_t c = rows_[k].firstCell; c < end; ++c)
        row.cells.emplace_back(cell(k, c - rows_[k].firstCell));
    return row;
}

std::string_view TableRows::cell(std::size_t k, std::size_t c) const {
    const std::size_t at = rows_[k].firstCell + c;
    const std::size_t begin = at == 0 ? 0 : cellEnds_[at - 1];
    return std::string_view(text_).substr(begin, cellEnds_[at] - begin);
}

void TableRows::push_back(const TableRow& row) {
    rows_.push_back({row.row, cellEnds_.size()});
    for (const std::string& cell : row.cells) {
        text_ += cell;
        cellEnds_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
}

void TableRows::changeCells(std::string (*change)(std::string_view)) {
    std::string text;
    std::vector<std::uint32_t> ends;
    ends.reserve(cellEnds_.size());
    std::size_t begin = 0;
    for (std::uint32_t end : cellEnds_) {
        text += change(std::string_view(text_).substr(begin, end - begin));
        ends.push_back(static_cast<std::uint32_t>(text.size()));
        begin = end;
    }
    text_ = std::move(text);
    cellEnds_ = std::move(ends);
}

char detectDelimiter(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        int tabs = 0, semicolons = 0, commas = 0;
        bool quoted = false, blankOnly = true;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (!isTokenSpace(c)) blankOnly = false;
            if (quoted) continue;
            tabs += c == '\t';
            semicolons += c == ';';
            commas += c == ',';
        }
        if (!blankOnly || end == std::string_view::npos) {
            if (tabs == 0 && semicolons == 0 && commas == 0) return ' ';
            if (tabs >= semicolons && tabs >= commas) return '\t';
            return semicolons >= commas ? ';' : ',';
        }
        start = end + 1;
    }
}

std::string delimiterName(char delimiter) {
    switch (delimiter) {
        case ',':
            return "comma";
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        default:
            return "blanks";
    }
}

Status parseDelimitedTable(std::istream& in, const std::string& path, const TableReading& reading,
                           DelimitedTable& table) {
    table = DelimitedTable{};
    table.path = path;
    table.hasHeader = reading.header;
    TextSource source(in);
    if (source.ahead(ByteOrderMark.size()).substr(0, ByteOrderMark.size()) == ByteOrderMark)
        source.skip(ByteOrderMark.size());
    table.delimiter = detectDelimiter(source.ahead(DelimiterLookahead));
    TableSplitter splitter(source, path, table.delimiter);
    TableRow record;
    bool haveFirst = false;
    RowLimit rowLimit;
    while (splitter.next(record)) {
        if (allEmpty(record.cells)) continue;
        if (!haveFirst) {
            haveFirst = true;
            if (reading.rowLimit) rowLimit = reading.rowLimit(record);
            if (reading.header) {
                table.header = record;
                continue;
            }
            table.header.cells.assign(record.cells.size(), std::string());
        }
        if (table.rows.size() == rowLimit.rows)
            return Status::error(path + ": more than " + std::to_string(rowLimit.rows) + " rows" +
                                 (reading.header ? " below the header" : "") + "; " + rowLimit.reason);
        table.rows.push_back(record);
    }
    if (!splitter.error().empty()) return Status::error(splitter.error());
    if (source.failed()) return Status::error(cannotOpenMessage(path));
    if (!haveFirst)
        return Status::error(path + (reading.header ? ": the table is empty (a header row is expected)"
                                                    : ": the table is empty"));
    readAsLatin1IfNotUtf8(table);
    return {};
}

Status parseDelimitedTable(std::string_view text, const std::string& path, DelimitedTable& table) {
    std::istringstream in{std::string(text)};
    return parseDelimitedTable(in, path, TableReading{}, table);
}

Status readDelimitedTable(const std::string& path, const TableReading& reading, DelimitedTable& table) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Status::error(cannotOpenMessage(path));
    // Far more than any table a run could hold takes.
    constexpr std::uintmax_t LargestTable = std::uintmax_t{1} << 30;
    if (std::filesystem::file_size(path, ec) > LargestTable)
        return Status::error(path + ": the file is too large for a genotype table");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::error(cannotOpenMessage(path));
    return parseDelimitedTable(in, path, reading, table);
}

Status readDelimitedTable(const std::string& path, DelimitedTable& table) {
    return readDelimitedTable(path, TableReading{}, table);
}

}  // namespace kivra
