#include "results/allocation_results.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "model/run_record.h"
#include "results/result_text.h"

namespace kivra::results {

namespace {

constexpr const char* SpreadsheetName = "/Allocation results.xls";
constexpr const char* ResultsTextName = "/Max like pairs.txt";
constexpr const char* PedigreeName = "/Pedigree table.tsv";

const std::vector<std::string> NonSexedClasses{"2 C", "C + UC", "2 UC"};
const std::vector<std::string> SexedClasses{"CM + CF", "CM + UCF", "UCM + CF", "UCM + UCF"};

// "[a,b]" -> {a, b}; nothing when the cell is not of that form.
bool splitPairCell(const std::string& cell, std::string& first, std::string& second) {
    if (cell.size() < 3 || cell.front() != '[' || cell.back() != ']') return false;
    const std::size_t comma = cell.find(',');
    if (comma == std::string::npos) return false;
    first = cell.substr(1, comma - 1);
    second = cell.substr(comma + 1, cell.size() - comma - 2);
    return true;
}

bool hasErrorCount(const std::string& count) {
    const auto value = parseNumber(count);
    return value && *value > 0;
}

Status readRows(const ResultText& file, AllocationResults& out) {
    std::size_t i = 0;
    while (i < file.lines.size() && file.lines[i].rfind("OFFSPRING\t", 0) != 0) ++i;
    if (i == file.lines.size())
        return Status::error(file.name +
                             " holds no table of offspring (the spreadsheet was not kept in this run).");
    out.sexed = file.lines[i].rfind("OFFSPRING\tMALE", 0) == 0;
    for (++i; i < file.lines.size() && file.lines[i].empty(); ++i) {
    }
    for (; i < file.lines.size() && !file.lines[i].empty(); ++i) {
        const auto cells = splitCells(file.lines[i]);
        AllocationRow row;
        std::string e1, e2, r1, r2;
        if (cells.size() != 5 || cells[0].empty() || !splitPairCell(cells[3], r1, r2) ||
            !splitPairCell(cells[4], e1, e2))
            return Status::error(malformedMessage(
                file, i + 1,
                "not a row of offspring, parents, [indices] and [errors]: \"" + file.lines[i] + "\""));
        row.offspring = cells[0];
        row.parent1 = cells[1];
        row.parent2 = cells[2];
        row.collected1 = cells[1] != "UC";
        row.collected2 = cells[2] != "UC";
        row.errors1 = e1;
        row.errors2 = e2;
        row.withErrors = hasErrorCount(e1) || hasErrorCount(e2);
        out.rows.push_back(std::move(row));
    }
    const auto& labels = out.sexed ? SexedClasses : NonSexedClasses;
    for (const std::string& label : labels) {
        auto found = std::find_if(file.lines.begin() + static_cast<std::ptrdiff_t>(i), file.lines.end(),
                                  [&](const std::string& l) { return l.rfind(label + "\t", 0) == 0; });
        if (found == file.lines.end())
            return Status::error(file.name + " holds no share of the class \"" + label + "\".");
        const auto value = parseNumber(found->substr(label.size() + 1));
        if (!value)
            return Status::error(malformedMessage(file,
                                                  static_cast<std::size_t>(found - file.lines.begin()) + 1,
                                                  "the share of \"" + label + "\" is not a number"));
        out.classes.push_back({label, *value});
    }
    return {};
}

// The number of equally likely pairs of each offspring block, in file order.
bool readTies(const ResultText& file, std::vector<std::pair<std::string, std::string>>& ties) {
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        if (file.lines[i] != "Offspring ") continue;
        if (i + 1 >= file.lines.size()) return false;
        std::string id = file.lines[i + 1].substr(0, file.lines[i + 1].find('\t'));
        id.erase(id.find_last_not_of(' ') + 1);
        int pairs = 0;
        std::string count;
        for (std::size_t j = i + 2; j < file.lines.size() && file.lines[j].rfind("*****", 0) != 0; ++j) {
            if (file.lines[j] == "more than 5 potential pairs") count = ">5";
            if (file.lines[j] == "Parents" && (j + 1 >= file.lines.size() || file.lines[j + 1] != "none"))
                ++pairs;
        }
        ties.emplace_back(id, count.empty() ? std::to_string(pairs) : count);
    }
    return true;
}

void addTies(const std::string& folder, AllocationResults& out) {
    const auto file = readResultText(folder + ResultsTextName);
    std::vector<std::pair<std::string, std::string>> ties;
    if (!file || !readTies(*file, ties) || ties.size() != out.rows.size()) {
        out.notes.push_back(
            "The equally likely pairs are not shown: \"Max like pairs.txt\" was not kept "
            "or does not belong to this spreadsheet.");
        return;
    }
    for (std::size_t r = 0; r < ties.size(); ++r)
        if (ties[r].first != out.rows[r].offspring) {
            out.notes.push_back("The equally likely pairs are not shown: \"Max like pairs.txt\" lists " +
                                ties[r].first + " where the spreadsheet has " + out.rows[r].offspring + ".");
            return;
        }
    for (std::size_t r = 0; r < ties.size(); ++r) out.rows[r].tiedPairs = ties[r].second;
    out.hasTies = true;
}

// A run without the pedigree table leaves the table of an earlier run in place. The run's record
// (Run.tsv) lists the files the last run wrote; in a folder without one, the table of this run was
// written just before the spreadsheet was finished.
bool olderThanSpreadsheet(const std::string& folder) {
    std::error_code ec1, ec2;
    const auto table = std::filesystem::last_write_time(folder + PedigreeName, ec1);
    const auto spreadsheet = std::filesystem::last_write_time(folder + SpreadsheetName, ec2);
    return !ec1 && !ec2 && table + std::chrono::seconds(10) < spreadsheet;
}

// Whether the record of the last run in the folder lists name: nothing when there is no record.
std::optional<bool> writtenByTheLastRun(const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/" + RunRecordName, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> names = recordedFileNames(text);
    return std::find(names.begin(), names.end(), name) != names.end();
}

void addPedigreeTable(const std::string& folder, AllocationResults& out) {
    const auto file = readResultText(folder + PedigreeName);
    if (!file || file->lines.empty()) return;
    const std::optional<bool> written = writtenByTheLastRun(folder, PedigreeName + 1);
    if (written && !*written) {
        out.notes.push_back(
            "\"Pedigree table.tsv\" is not used: the last run did not write it, it is from an earlier run.");
        return;
    }
    if (!written && olderThanSpreadsheet(folder)) {
        out.notes.push_back(
            "\"Pedigree table.tsv\" is not used: it is older than the spreadsheet, from an earlier run.");
        return;
    }
    const auto header = splitCells(file->lines[0]);
    std::map<std::string, std::size_t> column;
    for (std::size_t c = 0; c < header.size(); ++c) column[header[c]] = c;
    const std::string first = out.sexed ? "male" : "parent1";
    const std::string second = out.sexed ? "female" : "parent2";
    const std::vector<std::string> needed{"offspring", first + "_error_loci", second + "_error_loci",
                                          "equally_likely_pairs", "delta"};
    for (const auto& name : needed)
        if (!column.count(name)) {
            out.notes.push_back("\"Pedigree table.tsv\" is not used: it has no column \"" + name + "\".");
            return;
        }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < file->lines.size(); ++i)
        if (!file->lines[i].empty()) rows.push_back(splitCells(file->lines[i]));
    bool matches = rows.size() == out.rows.size();
    for (std::size_t r = 0; matches && r < rows.size(); ++r)
        matches = rows[r].size() == header.size() && rows[r][column["offspring"]] == out.rows[r].offspring;
    if (!matches) {
        out.notes.push_back(
            "\"Pedigree table.tsv\" is not used: its rows do not belong to this spreadsheet.");
        return;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        AllocationRow& row = out.rows[r];
        if (row.collected1) row.errors1 = rows[r][column[first + "_error_loci"]];
        if (row.collected2) row.errors2 = rows[r][column[second + "_error_loci"]];
        if (row.tiedPairs.empty()) row.tiedPairs = rows[r][column["equally_likely_pairs"]];
        row.delta = rows[r][column["delta"]];
        if (column.count(first + "_confidence") && column.count(second + "_confidence")) {
            if (row.collected1) row.confidence1 = rows[r][column[first + "_confidence"]];
            if (row.collected2) row.confidence2 = rows[r][column[second + "_confidence"]];
        }
    }
    out.hasDelta = true;
    out.hasConfidence = column.count(first + "_confidence") && column.count(second + "_confidence");
}

}  // namespace

Result<AllocationResults> readAllocationResults(const std::string& projectFolder) {
    const auto spreadsheet = readResultText(projectFolder + SpreadsheetName);
    if (!spreadsheet)
        return Result<AllocationResults>::error("No allocation results in " + projectFolder +
                                                ": \"Allocation results.xls\" is missing.");
    AllocationResults results;
    if (Status st = readRows(*spreadsheet, results); !st) return st.failure();
    addTies(projectFolder, results);
    addPedigreeTable(projectFolder, results);
    return results;
}

const std::vector<std::pair<RowFilter, std::string>>& rowFilters() {
    static const std::vector<std::pair<RowFilter, std::string>> filters{
        {RowFilter::All, "all"},
        {RowFilter::Uncollected, "uncollected"},
        {RowFilter::Ties, "ties"},
        {RowFilter::WithErrors, "with errors"}};
    return filters;
}

std::vector<std::pair<RowFilter, std::string>> rowFilters(const AllocationResults& results) {
    std::vector<std::pair<RowFilter, std::string>> filters = rowFilters();
    if (results.hasConfidence) {
        filters.emplace_back(RowFilter::Confidence95, "95% confidence");
        filters.emplace_back(RowFilter::Confidence80, "80% confidence");
        filters.emplace_back(RowFilter::NoConfidence, "a parent without confidence");
    }
    return filters;
}

RowConfidence rowConfidence(const AllocationRow& row) {
    if (!row.collected1 && !row.collected2) return RowConfidence::NoParent;
    RowConfidence weakest = RowConfidence::Confident95;
    for (const auto& [named, level] :
         {std::pair{row.collected1, &row.confidence1}, std::pair{row.collected2, &row.confidence2}}) {
        if (!named) continue;
        if (level->empty()) return RowConfidence::Unconfident;
        if (*level != "95%") weakest = RowConfidence::Confident80;
    }
    return weakest;
}

bool rowMatches(const AllocationRow& row, RowFilter filter) {
    switch (filter) {
        case RowFilter::Confidence95:
            return rowConfidence(row) == RowConfidence::Confident95;
        case RowFilter::Confidence80:
            return rowConfidence(row) == RowConfidence::Confident80;
        case RowFilter::NoConfidence:
            return rowConfidence(row) == RowConfidence::Unconfident;
        case RowFilter::All:
            return true;
        case RowFilter::Uncollected:
            return !row.collected1 || !row.collected2;
        case RowFilter::Ties:
            return row.tiedPairs == ">5" || parseNumber(row.tiedPairs).value_or(0) > 1;
        case RowFilter::WithErrors:
            return row.withErrors;
    }
    return true;
}

std::size_t countMatching(const AllocationResults& results, RowFilter filter) {
    return static_cast<std::size_t>(
        std::count_if(results.rows.begin(), results.rows.end(),
                      [&](const AllocationRow& r) { return rowMatches(r, filter); }));
}

std::vector<std::string> allocationColumns(const AllocationResults& results) {
    const std::string p1 = results.sexed ? "male" : "1";
    const std::string p2 = results.sexed ? "female" : "2";
    std::vector<std::string> columns{"Offspring",
                                     results.sexed ? "Male" : "Parent 1",
                                     results.sexed ? "Female" : "Parent 2",
                                     "Decision " + p1,
                                     "Decision " + p2,
                                     "Error loci " + p1,
                                     "Error loci " + p2,
                                     "Tied pairs"};
    if (results.hasDelta) columns.push_back("Delta");
    if (results.hasConfidence) {
        columns.push_back("Confidence " + p1);
        columns.push_back("Confidence " + p2);
    }
    return columns;
}

std::string allocationCell(const AllocationRow& row, std::size_t column) {
    auto decision = [](bool collected) { return collected ? std::string("collected") : "uncollected"; };
    switch (column) {
        case 0:
            return row.offspring;
        case 1:
            return row.parent1;
        case 2:
            return row.parent2;
        case 3:
            return decision(row.collected1);
        case 4:
            return decision(row.collected2);
        case 5:
            return row.errors1;
        case 6:
            return row.errors2;
        case 7:
            return row.tiedPairs;
        case 8:
            return row.delta;
        case 9:
            return row.confidence1;
        case 10:
            return row.confidence2;
        default:
            return {};
    }
}

bool cellLess(const std::string& a, const std::string& b) {
    const auto x = parseNumber(a);
    const auto y = parseNumber(b);
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();
    return a < b;
}

}  // namespace kivra::results
