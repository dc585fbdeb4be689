#include "import/delimited_table.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/tokens.h"

namespace kivra {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool allEmpty(const std::vector<std::string>& cells) {
    for (const auto& c : cells)
        if (!c.empty()) return false;
    return true;
}

// Splits the text into records; cells are unquoted and trimmed.
class TableSplitter {
  public:
    TableSplitter(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // Reads the next record; false at the end of the text. Sets error_ on an unclosed quote.
    bool next(TableRow& record) {
        record.cells.clear();
        if (pos_ >= text_.size()) return false;
        record.row = line_;
        std::string cell;
        bool cellStarted = false;  // blanks mode: a cell is open
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\r' || c == '\n') {
                consumeLineEnd();
                break;
            }
            if (c == '"' && trimmed(cell).empty()) {
                cell.clear();
                if (!readQuoted(cell)) return true;
                cellStarted = true;
                continue;
            }
            if (delimiter_ == ' ' ? isBlank(c) : c == delimiter_) {
                ++pos_;
                if (delimiter_ == ' ') {
                    if (cellStarted) record.cells.push_back(trimmed(cell));
                    cellStarted = false;
                } else {
                    record.cells.push_back(trimmed(cell));
                }
                cell.clear();
                continue;
            }
            cell += c;
            cellStarted = true;
            ++pos_;
        }
        if (delimiter_ != ' ' || cellStarted) record.cells.push_back(trimmed(cell));
        return true;
    }

    bool failed() const { return failedRow_ != 0; }
    int failedRow() const { return failedRow_; }

  private:
    void consumeLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // At an opening quote: appends the quoted text to cell; false when the quote is never closed.
    bool readQuoted(std::string& cell) {
        const int openedOn = line_;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            if (c == '\r' || c == '\n') {
                cell += '\n';
                consumeLineEnd();
                continue;
            }
            cell += c;
            ++pos_;
        }
        failedRow_ = openedOn;
        return false;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int failedRow_ = 0;
};

}  // namespace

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

Status parseDelimitedTable(std::string_view text, const std::string& path, DelimitedTable& table) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
    table = DelimitedTable{};
    table.path = path;
    table.delimiter = detectDelimiter(text);
    TableSplitter splitter(text, table.delimiter);
    TableRow record;
    bool haveHeader = false;
    while (splitter.next(record)) {
        if (splitter.failed()) break;
        if (allEmpty(record.cells)) continue;
        if (!haveHeader) {
            table.header = record;
            haveHeader = true;
        } else {
            table.rows.push_back(record);
        }
    }
    if (splitter.failed())
        return Status::error(path + " row " + std::to_string(splitter.failedRow()) +
                             ": a quoted field is never closed (missing \")");
    if (!haveHeader) return Status::error(path + ": the table is empty (a header row is expected)");
    return {};
}

Status readDelimitedTable(const std::string& path, DelimitedTable& table) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Status::error(cannotOpenMessage(path));
    // Far more than a table of MaxIndividuals rows of MaxLoci loci takes.
    constexpr std::uintmax_t LargestTable = std::uintmax_t{1} << 30;
    if (std::filesystem::file_size(path, ec) > LargestTable)
        return Status::error(path + ": the file is too large for a genotype table");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Status::error(cannotOpenMessage(path));
    return parseDelimitedTable(text.str(), path, table);
}

}  // namespace kivra
