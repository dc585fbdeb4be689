#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivra {

// The codes that mean a missing allele (compared without regard to case). An empty cell and a size
// written as zero are always missing: the genotype files write missing alleles as zeros.
struct MissingCodes {
    std::vector<std::string> codes{"0", "-9", "NA", "?"};

    bool matches(const std::string& cell) const;
    std::string listed() const;  // "0, -9, NA, ?, empty"
};

// A size written with digits and at most one decimal mark ('.', or ',' when decimalComma).
std::optional<double> parseSize(const std::string& cell, bool decimalComma);

// Whether a cell holds both alleles of a locus, as "152/160", "152|160" or "152-160".
bool looksLikeAllelePair(const std::string& cell);

// Splits "a/b", "a|b" or "a-b" into its two parts (trimmed); nullopt when the cell has no separator.
std::optional<std::pair<std::string, std::string>> splitAllelePair(const std::string& cell);

}  // namespace kivra
