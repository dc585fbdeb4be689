#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/status.h"

namespace kivra::results {

// One size of a subsets run, from "Subset summary.tsv".
struct SubsetSize {
    int size = 0;
    std::uint64_t subsets = 0;
    std::string bestLoci;
    double best = 0;
    std::optional<double> bestSe;
    double mean = 0;
    std::optional<double> meanSe;
    double worst = 0;
    std::optional<std::uint64_t> reaching;  // minimal subsets
    bool answer = false;
};

// "Subset ranking.tsv" as the results window shows it: its columns and, for each size, its best rows
// (the file lists them best first).
struct SubsetRanking {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> sizes;  // the sizes of the rows, each once, in file order
    std::size_t rowsInFile = 0;
};

// At most this many subsets of each size are shown; the file holds them all.
inline constexpr std::size_t RankingRowsPerSize = 2000;

struct SubsetResults {
    std::vector<SubsetSize> sizes;         // empty without "Subset summary.tsv"
    std::optional<SubsetRanking> ranking;  // nothing without "Subset ranking.tsv"
    std::vector<std::string> notes;        // what is not shown and why
};

// Reads the subset tables of a project folder; a failure for a damaged table. Neither file is needed:
// runs of earlier versions of the program have only "Summary.xls".
Result<SubsetResults> readSubsetResults(const std::string& projectFolder);

// The rows of the ranking of one size (every row for size 0).
bool rankingRowShown(const std::vector<std::string>& row, int size);

}  // namespace kivra::results
