#pragma once

#include <string>
#include <vector>

#include "model/status.h"

namespace kivra::results {

// One offspring of an allocation as its result files report it.
struct AllocationRow {
    std::string offspring;
    std::string parent1;  // the male in a sexed run; "UC" when uncollected
    std::string parent2;  // the female in a sexed run
    bool collected1 = false;
    bool collected2 = false;
    // The loci at which an error was assumed, per parent: their names when the pedigree table was
    // written, else their number; "--" for an uncollected parent.
    std::string errors1;
    std::string errors2;
    bool withErrors = false;
    std::string tiedPairs;  // equally likely pairs: "1", "2", ... ">5"; empty when not known
    std::string delta;      // from the pedigree table; empty without it
    // The confidence level of each named parent ("95%", "80%" or empty), from a pedigree table
    // written with the critical values of a simulation.
    std::string confidence1;
    std::string confidence2;
};

// One allocation class and the share of offspring in it.
struct ClassShare {
    std::string label;  // "2 C", "C + UC", "2 UC"; sexed "CM + CF", ...
    double share = 0.0;
};

struct AllocationResults {
    bool sexed = false;
    bool hasTies = false;        // the results text was kept
    bool hasDelta = false;       // the pedigree table was written
    bool hasConfidence = false;  // ... with confidence levels
    std::vector<AllocationRow> rows;
    std::vector<ClassShare> classes;
    std::vector<std::string> notes;  // what is not shown and why
};

// Reads the allocation results of a project folder: the spreadsheet for rows and class shares, the
// results text for the equally likely pairs, the pedigree table (when present) for error loci and delta.
// A failure tells the user why there are no results.
Result<AllocationResults> readAllocationResults(const std::string& projectFolder);

enum class RowFilter { All, Uncollected, Ties, WithErrors, Confidence95, Confidence80, NoConfidence };

// The filters of every allocation, with their labels: "all", "uncollected", "ties", "with errors".
const std::vector<std::pair<RowFilter, std::string>>& rowFilters();
// Those of these results: with confidence levels also "95% confidence" (every named parent at 95%),
// "80% confidence" (every named parent at 80% or 95%, one at 80%) and "a parent without confidence".
std::vector<std::pair<RowFilter, std::string>> rowFilters(const AllocationResults& results);

// How sure a row is, from the weakest of its named parents: the colour of the row.
enum class RowConfidence { NoParent, Confident95, Confident80, Unconfident };
RowConfidence rowConfidence(const AllocationRow& row);

bool rowMatches(const AllocationRow& row, RowFilter filter);
std::size_t countMatching(const AllocationResults& results, RowFilter filter);

// The table's columns: titles, and the text of a row's cell.
std::vector<std::string> allocationColumns(const AllocationResults& results);
std::string allocationCell(const AllocationRow& row, std::size_t column);

// Sort order of cells: numbers by value before texts, texts in byte order.
bool cellLess(const std::string& a, const std::string& b);

}  // namespace kivra::results
