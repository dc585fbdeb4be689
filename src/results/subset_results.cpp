#include "results/subset_results.h"

#include <map>

#include "results/result_text.h"
#include "results/tidy_table.h"

namespace kivra::results {
namespace {

constexpr const char* SummaryName = "/Subset summary.tsv";
constexpr const char* RankingName = "/Subset ranking.tsv";

std::optional<long long> wholeNumber(const std::string& cell) {
    const auto value = parseNumber(cell);
    if (!value || *value < 0 || *value != static_cast<double>(static_cast<long long>(*value)))
        return std::nullopt;
    return static_cast<long long>(*value);
}

Result<std::vector<SubsetSize>> readSizes(const TidyTable& t) {
    std::vector<SubsetSize> sizes;
    const char* const required[] = {
        "size",         "subsets", "best_loci",     "best_correct",       "best_se",
        "mean_correct", "mean_se", "worst_correct", "reaching_criterion", "answer"};
    std::map<std::string, std::size_t> at;
    for (const char* title : required) at[title] = *t.column(title);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        auto cell = [&](const char* title) -> const std::string& { return row[at[title]]; };
        SubsetSize s;
        const auto size = wholeNumber(cell("size"));
        const auto subsets = wholeNumber(cell("subsets"));
        const auto best = parseNumber(cell("best_correct"));
        const auto mean = parseNumber(cell("mean_correct"));
        const auto worst = parseNumber(cell("worst_correct"));
        if (!size || *size < 1 || *size > 1000 || !subsets || !best || !mean || !worst)
            return Result<std::vector<SubsetSize>>::error(t.name + ", line " + std::to_string(r + 2) +
                                                          ": not the figures of a size of subsets");
        s.size = static_cast<int>(*size);
        s.subsets = static_cast<std::uint64_t>(*subsets);
        s.bestLoci = cell("best_loci");
        s.best = *best;
        s.bestSe = parseNumber(cell("best_se"));
        s.mean = *mean;
        s.meanSe = parseNumber(cell("mean_se"));
        s.worst = *worst;
        if (const auto reaching = wholeNumber(cell("reaching_criterion")))
            s.reaching = static_cast<std::uint64_t>(*reaching);
        s.answer = cell("answer") == "yes";
        sizes.push_back(std::move(s));
    }
    return sizes;
}

// "Subset ranking.tsv", read whole; only the best rows of each size are kept for the window, and a note
// says so. Nothing without the file.
Status readRanking(const std::string& folder, SubsetResults& out) {
    const auto file = readResultText(folder + RankingName);
    if (!file || file->lines.empty()) return {};
    SubsetRanking ranking;
    ranking.columns = splitCells(file->lines.front());
    if (ranking.columns.empty() || ranking.columns.front() != "size")
        return Status::error(malformedMessage(*file, 1, "no column \"size\" first"));
    std::map<int, std::size_t> perSize;
    for (std::size_t i = 1; i < file->lines.size(); ++i) {
        std::vector<std::string> cells = splitCells(file->lines[i]);
        const auto size = wholeNumber(cells.front());
        if (cells.size() != ranking.columns.size() || !size || *size < 1 || *size > 1000)
            return Status::error(malformedMessage(*file, i + 1, "not a row of the ranking"));
        ++ranking.rowsInFile;
        const int k = static_cast<int>(*size);
        if (perSize[k]++ == 0) ranking.sizes.push_back(k);
        if (perSize[k] <= RankingRowsPerSize) ranking.rows.push_back(std::move(cells));
    }
    if (ranking.rows.size() < ranking.rowsInFile)
        out.notes.push_back("The ranking shows the best " + std::to_string(RankingRowsPerSize) +
                            " subsets of each size; \"Subset ranking.tsv\" holds all " +
                            std::to_string(ranking.rowsInFile) + ".");
    out.ranking = std::move(ranking);
    return {};
}

}  // namespace

bool rankingRowShown(const std::vector<std::string>& row, int size) {
    return size == 0 || (!row.empty() && row.front() == std::to_string(size));
}

Result<SubsetResults> readSubsetResults(const std::string& folder) {
    SubsetResults out;
    const Result<std::optional<TidyTable>> summary = readTidyTable(
        folder + SummaryName, {"size", "subsets", "best_loci", "best_correct", "best_se", "mean_correct",
                               "mean_se", "worst_correct", "reaching_criterion", "answer"});
    if (!summary) return summary.failure();
    if (summary.value()) {
        Result<std::vector<SubsetSize>> sizes = readSizes(*summary.value());
        if (!sizes) return sizes.failure();
        out.sizes = std::move(sizes.value());
    }
    if (Status st = readRanking(folder, out); !st) return st.failure();
    return out;
}

}  // namespace kivra::results
