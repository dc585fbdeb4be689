#include "allocation/confidence_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "model/text_writer.h"

namespace kivra {
namespace {

const std::vector<std::string> Columns{"pass",
                                       "role",
                                       "score",
                                       "parent_group",
                                       "confidence",
                                       "critical_value",
                                       "assignment_rate",
                                       "named_parents",
                                       "at_or_above",
                                       "right_at_or_above",
                                       "loci",
                                       "tolerance",
                                       "procedure",
                                       "collected_parents",
                                       "error_rate",
                                       "error_loci",
                                       "scored_loci"};

const char* passName(int pass) {
    return pass == 1 ? "exact" : "with errors";
}

std::string criticalText(const std::optional<ScoreBin>& bin) {
    if (!bin) return "";
    if (*bin >= InfiniteScoreBin) return "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*bin) / 100.0);
    return text;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ",") + n;
    return text;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == separator) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// Reading one file: every refusal names the file, the line and the value.
class TableReader {
  public:
    explicit TableReader(const std::string& path) : path_(path) {}

    Status fail(std::size_t line, const std::string& what) const {
        return Status::error(path_ + ", line " + std::to_string(line) + ": " + what);
    }

    std::optional<long long> count(const std::string& text) const {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15)
            return std::nullopt;
        return std::stoll(text);
    }

    std::optional<double> number(const std::string& text) const {
        if (text.empty()) return std::nullopt;
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

  private:
    std::string path_;
};

}  // namespace

ScoreBin scoreBin(double score) {
    if (std::isnan(score)) return -InfiniteScoreBin;
    // A score written with two decimals falls in its own hundredth (0.29 x 100 is 28.999...96).
    const double hundredths = std::floor(score * 100.0 + 1e-7);
    if (hundredths >= static_cast<double>(InfiniteScoreBin)) return InfiniteScoreBin;
    if (hundredths <= -static_cast<double>(InfiniteScoreBin)) return -InfiniteScoreBin;
    return static_cast<ScoreBin>(hundredths);
}

const char* roleName(bool sexed, int role) {
    if (sexed) return role == 0 ? "male" : "female";
    return role == 0 ? "parent1" : "parent2";
}

const ConfidenceRow* ConfidenceTable::find(int pass, int role, ConfidenceScore score, int group,
                                           int level) const {
    for (const ConfidenceRow& r : rows)
        if (r.pass == pass && r.role == role && r.score == score && r.group == group && r.level == level)
            return &r;
    return nullptr;
}

namespace {

std::string groupText(int group) {
    static const char* const names[ParentGroups] = {"0 errors", "1 error", "2 errors", "3+ errors",
                                                    "in a tie"};
    return group == AnyGroup ? "any" : names[group];
}

}  // namespace

std::string confidenceTableText(const ConfidenceTable& t) {
    std::string text;
    for (std::size_t c = 0; c < Columns.size(); ++c) text += (c ? "\t" : "") + Columns[c];
    text += '\n';
    for (const ConfidenceRow& r : t.rows) {
        const double rate = r.named > 0 ? static_cast<double>(r.atOrAbove) / static_cast<double>(r.named) : 0;
        text += std::string(passName(r.pass)) + "\t" + roleName(t.sexed, r.role) + "\t" +
                (r.score == ConfidenceScore::Lod ? "lod" : "delta") + "\t" + groupText(r.group) + "\t" +
                std::to_string(r.level) + "%\t" + criticalText(r.critical) + "\t" + formatDouble(rate) +
                "\t" + std::to_string(r.named) + "\t" + std::to_string(r.atOrAbove) + "\t" +
                std::to_string(r.rightAtOrAbove) + "\t" + joined(t.loci) + "\t" +
                std::to_string(t.tolerance) + "\t" + (t.parental ? "parental" : "pre-parental") + "\t" +
                formatDouble(t.collected[r.role]) + "\t" + formatDouble(t.errorRate) + "\t" +
                std::to_string(t.errorLoci) + "\t" + std::to_string(t.definedLoci) + "\n";
    }
    return text;
}

namespace {

// The lines of a confidence file, without their carriage returns and the empty lines at its end.
Result<std::vector<std::string>> confidenceFileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::error("Cannot read the confidence file: " + path).failure();
    TextBuffer bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines = split(bytes.str(), '\n');
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return Status::error(path + " is empty: it holds no critical values").failure();
    return lines;
}

// One data line of the file, read cell by cell; every refusal names its line, value and column.
class ConfidenceLine {
  public:
    ConfidenceLine(const TableReader& reader, std::size_t line, const std::vector<std::string>& cells,
                   std::map<std::string, std::size_t>& column)
        : reader_(reader), line_(line), cells_(cells), column_(column) {}

    const std::string& cell(const char* name) const { return cells_[column_[name]]; }
    std::optional<double> number(const char* name) const { return reader_.number(cell(name)); }
    Status bad(const char* name, const std::string& expected) const {
        return reader_.fail(line_, "\"" + cell(name) + "\" is not " + expected + " (column " + name + ")");
    }

    // The pass, the parent (and whether it is one of a sexed run), the score, the group and the level.
    Status readKind(ConfidenceRow& r, bool& sexed) const {
        const std::string& pass = cell("pass");
        if (pass == "exact")
            r.pass = 1;
        else if (pass == "with errors")
            r.pass = 2;
        else
            return bad("pass", "a pass (exact or with errors)");
        const std::string& role = cell("role");
        if (role == "parent1" || role == "male")
            r.role = 0;
        else if (role == "parent2" || role == "female")
            r.role = 1;
        else
            return bad("role", "a parent (parent1, parent2, male or female)");
        sexed = role == "male" || role == "female";
        return {};
    }

    Status readScoreGroupLevel(ConfidenceRow& r) const {
        const std::string& score = cell("score");
        if (score == "lod")
            r.score = ConfidenceScore::Lod;
        else if (score == "delta")
            r.score = ConfidenceScore::Delta;
        else
            return bad("score", "a score (lod or delta)");
        const std::string& group = cell("parent_group");
        r.group = -2;
        for (int g = AnyGroup; g < ParentGroups; ++g)
            if (group == groupText(g)) r.group = g;
        if (r.group == -2 || (r.group == AnyGroup) != (r.score == ConfidenceScore::Delta))
            return bad(
                "parent_group",
                "a group of parents (0 errors, 1 error, 2 errors, 3+ errors, in a tie; any for delta)");
        const std::string& level = cell("confidence");
        if (level == "95%")
            r.level = 95;
        else if (level == "80%")
            r.level = 80;
        else
            return bad("confidence", "a confidence level (95% or 80%)");
        return {};
    }

    // The critical value and the three counts.
    Status readFigures(ConfidenceRow& r) const {
        const std::string& critical = cell("critical_value");
        if (critical == "inf") {
            r.critical = InfiniteScoreBin;
        } else if (!critical.empty()) {
            const auto v = reader_.number(critical);
            if (!v || std::fabs(*v) > 1e9) return bad("critical_value", "a number");
            r.critical = static_cast<ScoreBin>(std::llround(*v * 100.0));
        }
        const auto named = reader_.count(cell("named_parents"));
        const auto above = reader_.count(cell("at_or_above"));
        const auto right = reader_.count(cell("right_at_or_above"));
        if (!named) return bad("named_parents", "a count");
        if (!above || *above > *named) return bad("at_or_above", "a count up to named_parents");
        if (!right || *right > *above) return bad("right_at_or_above", "a count up to at_or_above");
        r.named = *named;
        r.atOrAbove = *above;
        r.rightAtOrAbove = *right;
        return {};
    }

    Status duplicate() const {
        return reader_.fail(line_, "a second row for " + cell("pass") + ", " + cell("role") + ", " +
                                       cell("score") + ", " + cell("parent_group") + ", " +
                                       cell("confidence"));
    }

    // The values every row repeats must be those of the first row.
    Status checkFacts(std::map<std::string, std::string>& facts) const {
        for (const char* name :
             {"loci", "tolerance", "procedure", "error_rate", "error_loci", "scored_loci"}) {
            auto [kept, inserted] = facts.emplace(name, cell(name));
            if (!inserted && kept->second != cell(name))
                return reader_.fail(line_, "\"" + cell(name) + "\" differs from the " + name +
                                               " of line 2 (\"" + kept->second + "\")");
        }
        return {};
    }

  private:
    const TableReader& reader_;
    std::size_t line_;
    const std::vector<std::string>& cells_;
    std::map<std::string, std::size_t>& column_;
};

// One data line into t: its row, the collected parents of its role and the facts it repeats.
Status readConfidenceLine(const ConfidenceLine& in, bool firstRow, ConfidenceTable& t,
                          std::map<std::string, std::string>& facts, std::array<bool, 2>& roleSeen) {
    ConfidenceRow r;
    bool sexed = false;
    if (Status st = in.readKind(r, sexed); !st) return st;
    if (!firstRow && sexed != t.sexed) return in.bad("role", "a parent of the same mode as the rows before");
    t.sexed = sexed;
    if (Status st = in.readScoreGroupLevel(r); !st) return st;
    if (Status st = in.readFigures(r); !st) return st;
    if (t.find(r.pass, r.role, r.score, r.group, r.level)) return in.duplicate();
    t.rows.push_back(r);

    const auto collected = in.number("collected_parents");
    if (!collected || *collected < 0) return in.bad("collected_parents", "a number of parents");
    t.collected[r.role] = *collected;
    roleSeen[r.role] = true;
    return in.checkFacts(facts);
}

// The facts every row repeats, from line 2, into t.
Status readConfidenceFacts(const TableReader& reader, std::map<std::string, std::string>& facts,
                           ConfidenceTable& t) {
    t.loci = split(facts["loci"], ',');
    if (facts["loci"].empty()) return reader.fail(2, "no loci (column loci)");
    const auto tolerance = reader.number(facts["tolerance"]);
    if (!tolerance || *tolerance != std::floor(*tolerance) || std::fabs(*tolerance) > 1e6)
        return reader.fail(2, "\"" + facts["tolerance"] + "\" is not a tolerance");
    t.tolerance = static_cast<int>(*tolerance);
    if (facts["procedure"] != "parental" && facts["procedure"] != "pre-parental")
        return reader.fail(2, "\"" + facts["procedure"] + "\" is not a procedure (parental or pre-parental)");
    t.parental = facts["procedure"] == "parental";
    const auto rate = reader.number(facts["error_rate"]);
    if (!rate || *rate < 0 || *rate > 1)
        return reader.fail(2, "\"" + facts["error_rate"] + "\" is not an error rate");
    t.errorRate = *rate;
    const auto errors = reader.count(facts["error_loci"]);
    const auto scored = reader.count(facts["scored_loci"]);
    if (!scored)
        return reader.fail(2, "\"" + facts["scored_loci"] + "\" is not a count (column scored_loci)");
    if (!errors || *errors > *scored)
        return reader.fail(2, "\"" + facts["error_loci"] + "\" is not a count up to scored_loci");
    t.errorLoci = *errors;
    t.definedLoci = *scored;
    return {};
}

}  // namespace

Status readConfidenceTable(const std::string& path, ConfidenceTable& table) {
    Result<std::vector<std::string>> read = confidenceFileLines(path);
    if (!read) return read.failure();
    const std::vector<std::string>& lines = read.value();
    const TableReader reader(path);

    std::map<std::string, std::size_t> column;
    const std::vector<std::string> header = split(lines[0], '\t');
    for (std::size_t c = 0; c < header.size(); ++c) column[header[c]] = c;
    for (const std::string& name : Columns)
        if (!column.count(name)) return reader.fail(1, "no column \"" + name + "\"");

    ConfidenceTable t;
    std::map<std::string, std::string> facts;  // the values every row repeats, from the first row
    std::array<bool, 2> roleSeen{};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t line = i + 1;
        const std::vector<std::string> cells = split(lines[i], '\t');
        if (cells.size() != header.size())
            return reader.fail(line, std::to_string(cells.size()) + " values where the header has " +
                                         std::to_string(header.size()));
        if (Status st =
                readConfidenceLine(ConfidenceLine(reader, line, cells, column), i == 1, t, facts, roleSeen);
            !st)
            return st;
    }
    if (t.rows.empty()) return Status::error(path + " holds no critical values");
    if (Status st = readConfidenceFacts(reader, facts, t); !st) return st;
    if (!roleSeen[0] || !roleSeen[1])
        return Status::error(path + " gives the critical values of one parent only");
    table = std::move(t);
    return {};
}

}  // namespace kivra
