#include "input/genotype_faults.h"

#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "input/genotype_checks.h"
#include "input/input_errors.h"

namespace kivra {
namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!isDigit(c)) return false;
    return true;
}

bool hasLetter(std::string_view t) {
    for (char c : t)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

bool isSeparator(std::string_view t) {
    return !t.empty() && t[0] == '*';
}

// Two alleles with a mark between them, as other programs write a genotype: 152/160, 152-160.
bool isMarkedGenotype(std::string_view t) {
    const std::size_t mark = t.find_first_of("/-|");
    return mark != std::string_view::npos && allDigits(t.substr(0, mark)) && allDigits(t.substr(mark + 1));
}

// The line (from 1) of every token of the file, read again; empty when that fails or the file no
// longer holds the tokens the check saw.
std::vector<std::uint32_t> tokenLines(const std::string& path, std::size_t tokenCount) {
    std::vector<std::uint32_t> lines;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        lines.reserve(tokenCount);
        std::string buffer(1 << 16, '\0');
        std::uint32_t line = 1;
        bool inToken = false;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::size_t got = static_cast<std::size_t>(in.gcount());
            for (std::size_t k = 0; k < got; ++k) {
                const char c = buffer[k];
                if (isTokenSpace(c)) {
                    inToken = false;
                    if (c == '\n') ++line;
                } else if (!inToken) {
                    inToken = true;
                    if (lines.size() == tokenCount) return {};
                    lines.push_back(line);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::ios_base::failure&) {
        return {};
    }
    if (lines.size() != tokenCount) return {};
    return lines;
}

// Where the first fault is: the record's identifier token, the genotype token (None when the fault
// is the shape of the record) and its locus, and what is wrong.
struct Fault {
    std::size_t record = None;
    std::size_t token = None;
    int locus = -1;
    std::string what;
};

std::string genotypeCount(std::size_t count, int loci) {
    return std::to_string(count) + (count == 1 ? " genotype" : " genotypes") + " for " +
           std::to_string(loci) + (loci == 1 ? " locus" : " loci");
}

std::string tokenFault(std::string_view token, GenotypeFault fault) {
    switch (fault) {
        case GenotypeFault::OddDigits:
            if (!allDigits(token)) return "is not a genotype";
            return token.size() % 2 ? "has an odd number of digits" : "";
        case GenotypeFault::UndefinedAllele:
            return breaksZeroRule(token, ZeroRule::NoUndefinedAllele) ? "has an undefined allele" : "";
        case GenotypeFault::HalfDefined:
            return breaksZeroRule(token, ZeroRule::BothOrNone) ? "has one allele undefined and the other not"
                                                               : "";
    }
    return "";
}

// Whether most lines of the file hold one whole record (separators aside): then a record that runs
// onto the next line is one that lacks a genotype, and a line tells more than the tokens.
bool oneRecordALine(const GenotypeFile& f, const std::vector<std::uint32_t>& lines) {
    std::size_t records = 0, whole = 0;
    for (std::size_t k = 0; k < lines.size();) {
        std::size_t end = k;
        while (end < lines.size() && lines[end] == lines[k]) ++end;
        if (!(f.separatorsAllowed && end - k == 1 && isSeparator(f.tokens[k]))) {
            ++records;
            if (end - k == static_cast<std::size_t>(f.locusCount) + 1) ++whole;
        }
        k = end;
    }
    return records > 0 && 2 * whole >= records;
}

// A record that the walk finds broken at a token on another line than its identifier, in a file of
// one record a line: the shape of that line is the fault (a genotype too few or too many).
std::optional<Fault> lineShapeFault(const GenotypeFile& f, const std::vector<std::uint32_t>& lines,
                                    std::size_t record) {
    std::size_t first = record;
    while (first > 0 && lines[first - 1] == lines[record]) --first;
    std::size_t end = record;
    while (end < lines.size() && lines[end] == lines[record]) ++end;
    const std::size_t genotypes = end - first - 1;
    if (genotypes == static_cast<std::size_t>(f.locusCount)) return std::nullopt;
    Fault fault;
    fault.record = first;
    fault.what = genotypeCount(genotypes, f.locusCount) + " on its line";
    return fault;
}

// The first fault of the records that start before token `end`: a line of another shape than a record
// (in a file of one record a line, a record whose identifier is not the first token of its line
// follows one), then with a kind a record cut short by the end of the file or a token that breaks the
// rule of that kind (no kind: the shapes of lines only).
std::optional<Fault> findFault(const GenotypeFile& f, std::optional<GenotypeFault> kind,
                               const std::vector<std::uint32_t>& lines, std::size_t end = None) {
    const TokenList& t = f.tokens;
    const bool byLines = !lines.empty() && oneRecordALine(f, lines);
    const std::size_t loci = static_cast<std::size_t>(f.locusCount);
    std::size_t pos = 0;
    std::size_t previous = None;  // the record before, separators aside
    while (pos < t.size() && pos < end) {
        const std::size_t record = pos++;
        if (f.separatorsAllowed && isSeparator(t[record])) continue;
        const bool afterSeparator = f.separatorsAllowed && isSeparator(t[record - (record > 0)]);
        if (byLines && previous != None && lines[record - 1] == lines[record] && !afterSeparator) {
            if (auto shape = lineShapeFault(f, lines, previous)) return shape;
            if (auto shape = lineShapeFault(f, lines, record)) return shape;
        }
        previous = record;
        if (t.size() - pos < loci) {
            if (!kind) return std::nullopt;
            Fault fault;
            fault.record = record;
            fault.what = genotypeCount(t.size() - pos, f.locusCount) + " at the end of the file";
            return fault;
        }
        // The shapes alone (a record the loader could not read): a record that runs onto the next line.
        if (!kind && byLines && lines[record + loci] != lines[record])
            if (auto shape = lineShapeFault(f, lines, record)) return shape;
        for (std::size_t l = 0; kind && l < loci; ++l) {
            const std::size_t g = pos + l;
            std::string what = tokenFault(t[g], *kind);
            if (what.empty()) continue;
            if (byLines && lines[g] != lines[record])
                if (auto shape = lineShapeFault(f, lines, record)) return shape;
            return Fault{record, g, static_cast<int>(l), std::move(what)};
        }
        pos += loci;
    }
    return std::nullopt;
}

std::string placeLine(const GenotypeFile& f, const Fault& fault, const std::vector<std::uint32_t>& lines) {
    std::string text = "In file " + f.path + ", record " + shownToken(f.tokens[fault.record]);
    if (fault.locus >= 0) {
        const bool named = f.locusNames && static_cast<std::size_t>(fault.locus) < f.locusNames->size();
        text += ", locus " + (named ? shownToken((*f.locusNames)[static_cast<std::size_t>(fault.locus)])
                                    : std::to_string(fault.locus + 1));
    }
    const std::size_t at = fault.token == None ? fault.record : fault.token;
    if (!lines.empty()) text += " (line " + std::to_string(lines[at]) + ")";
    text += ": ";
    if (fault.token != None) text += shownToken(f.tokens[fault.token]) + " ";
    return text + fault.what;
}

// The first record of words where genotypes should be: a header line naming the columns.
std::string headerReason(const TokenList& t, std::size_t loci, bool separatorsAllowed) {
    std::size_t first = 0;
    while (first < t.size() && separatorsAllowed && isSeparator(t[first])) ++first;
    if (loci == 0 || t.size() - first <= loci) return "";
    for (std::size_t l = 1; l <= loci; ++l)
        if (!hasLetter(t[first + l])) return "";
    std::string shown;
    for (std::size_t k = first; k <= first + loci && k < first + 3; ++k) shown += " " + shownToken(t[k]);
    if (loci > 2) shown += " ...";
    return "a header line: " + shown.substr(1);
}

// Records of an identifier and two single-allele columns per locus.
bool twoColumnsPerLocus(const TokenList& t, std::size_t loci) {
    const std::size_t stride = 2 * loci + 1;
    if (loci == 0 || t.size() < stride || t.size() % stride != 0) return false;
    const std::size_t records = t.size() / stride;
    // The first record may be a header; look at up to three records after it.
    for (std::size_t r = records > 1 ? 1 : 0; r < records && r < 4; ++r)
        for (std::size_t k = 1; k < stride; ++k)
            if (!allDigits(t[r * stride + k])) return false;
    return true;
}

}  // namespace

std::string otherTableHint(const TokenList& tokens, int locusCount, bool separatorsAllowed) {
    bool commas = false, semicolons = false, separators = false;
    std::string marked;
    for (const std::string_view t : tokens) {
        commas = commas || t.find(',') != std::string_view::npos;
        semicolons = semicolons || t.find(';') != std::string_view::npos;
        separators = separators || (separatorsAllowed && isSeparator(t));
        if (marked.empty() && isMarkedGenotype(t)) marked = shownToken(t);
    }
    const std::size_t loci = locusCount > 0 ? static_cast<std::size_t>(locusCount) : 0;
    std::vector<std::string> reasons;
    if (commas) reasons.push_back("commas between fields");
    if (semicolons) reasons.push_back("semicolons between fields");
    if (!marked.empty()) reasons.push_back("genotypes written as " + marked);
    if (!commas && !semicolons) {
        if (std::string header = headerReason(tokens, loci, separatorsAllowed); !header.empty())
            reasons.push_back(std::move(header));
        if (!separators && twoColumnsPerLocus(tokens, loci))
            reasons.push_back("two columns per locus: " + std::to_string(2 * loci) + " allele columns for " +
                              std::to_string(loci) + (loci == 1 ? " locus" : " loci"));
    }
    if (reasons.empty()) return "";
    std::string text = "This looks like a table of another program (";
    for (std::size_t k = 0; k < reasons.size(); ++k) text += (k ? "; " : "") + reasons[k];
    return text + "): kivra-cli import converts such a table into files KIVRA reads.";
}

std::string recordShapeHint(const GenotypeFile& file, std::size_t end) {
    if (file.locusCount <= 0) return "";
    const std::vector<std::uint32_t> lines = tokenLines(file.path, file.tokens.size());
    if (lines.empty()) return "";
    const std::optional<Fault> fault = findFault(file, std::nullopt, lines, end);
    return fault ? placeLine(file, *fault, lines) : "";
}

std::string withOtherTableHint(const std::string& message, const TokenList& tokens, int locusCount,
                               bool separatorsAllowed) {
    const std::string hint = otherTableHint(tokens, locusCount, separatorsAllowed);
    return hint.empty() ? message : message + "\n" + hint;
}

std::string explainGenotypeFault(const std::string& message, const GenotypeFile& file, GenotypeFault kind) {
    std::string text = message;
    const std::vector<std::uint32_t> lines = tokenLines(file.path, file.tokens.size());
    if (file.locusCount > 0)
        if (const std::optional<Fault> fault = findFault(file, kind, lines))
            text += "\n" + placeLine(file, *fault, lines);
    return withOtherTableHint(text, file.tokens, file.locusCount, file.separatorsAllowed);
}

}  // namespace kivra
