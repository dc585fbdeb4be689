#include "results/simulation_results.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "results/result_text.h"
#include "results/tidy_table.h"

namespace kivra::results {

namespace {

constexpr const char* SummaryName = "/Summary.xls";
constexpr const char* SequenceName = "/Sequence results.xls";
constexpr const char* LastCombinationOnly = "(results for the last combination of loci only)";
constexpr const char* SummaryTableName = "/Summary.tsv";

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> filledCells(const std::string& line) {
    std::vector<std::string> out;
    for (const std::string& cell : splitCells(line))
        if (std::string t = trimmed(cell); !t.empty()) out.push_back(std::move(t));
    return out;
}

// The leading whole number of a text ("12      ==>" -> 12).
std::optional<int> leadingNumber(const std::string& text) {
    const std::string t = trimmed(text);
    std::size_t digits = 0;
    while (digits < t.size() && digits < 6 && std::isdigit(static_cast<unsigned char>(t[digits]))) ++digits;
    if (digits == 0) return std::nullopt;
    return std::stoi(t.substr(0, digits));
}

std::optional<std::size_t> columnOf(const std::vector<std::string>& cells, const std::string& title) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (trimmed(cells[c]) == title) return c;
    return std::nullopt;
}

bool isSizeBanner(const std::string& line) {
    return !line.empty() && line.front() == '*' && line.find("loci") != std::string::npos &&
           line.find_first_of("0123456789") != std::string::npos;
}

// Per subset size: the correctness over all decisions of every subset.
Status readSubsets(const ResultText& summary, SimulationResults& out) {
    std::map<int, std::vector<double>> bySize;
    int size = 0;
    std::optional<std::size_t> allColumn;
    for (std::size_t i = 0; i < summary.lines.size(); ++i) {
        const std::string& line = summary.lines[i];
        if (isSizeBanner(line)) {
            const std::size_t digit = line.find_first_of("0123456789");
            size = leadingNumber(line.substr(digit)).value_or(0);
            continue;
        }
        if (line.rfind("Success criteria =", 0) == 0) {
            out.criterion = parseNumber(trimmed(line.substr(line.find('=') + 1)));
            if (!out.criterion)
                return Status::error(
                    malformedMessage(summary, i + 1, "the success criterion is not a number"));
            continue;
        }
        const auto cells = splitCells(line);
        if (auto c = columnOf(cells, "all"); c && cells.front().empty()) allColumn = c;
        if (cells.front() != "Mean" || size == 0) continue;
        const auto value =
            allColumn && *allColumn < cells.size() ? parseNumber(cells[*allColumn]) : std::nullopt;
        if (!value)
            return Status::error(
                malformedMessage(summary, i + 1, "no correctness over all decisions in this line"));
        bySize[size].push_back(*value);
    }
    if (bySize.empty()) return Status::error(summary.name + " holds no results of a subset of loci.");
    if (!out.sizes.empty()) {
        // The tables of the run: the loci of each best subset and the standard errors.
        CorrectnessCurve best{"best subset", {}};
        CorrectnessCurve mean{"mean subset", {}};
        for (const SubsetSize& k : out.sizes) {
            best.points.push_back({k.size, k.best, k.bestSe, k.bestLoci});
            mean.points.push_back({k.size, k.mean, k.meanSe, {}});
        }
        out.curves = {std::move(best), std::move(mean)};
        return {};
    }
    CorrectnessCurve best{"best subset", {}};
    CorrectnessCurve mean{"mean subset", {}};
    for (const auto& [k, values] : bySize) {
        double sum = 0.0;
        for (double v : values) sum += v;
        best.points.push_back({k, *std::max_element(values.begin(), values.end()), {}, {}});
        mean.points.push_back({k, sum / static_cast<double>(values.size()), {}, {}});
    }
    out.curves = {std::move(best), std::move(mean)};
    return {};
}

// One point per step of the sequence: the estimated probability that any allocation is correct.
Status readSequence(const std::string& folder, SimulationResults& out) {
    const auto file = readResultText(folder + SequenceName);
    if (!file) {
        out.notes.push_back(
            "The correctness along the sequence is not shown: \"Sequence results.xls\" is missing.");
        return {};
    }
    std::map<int, int> lociOfStep;
    std::optional<std::size_t> column;
    CorrectnessCurve curve{"correct", {}};
    for (std::size_t i = 0; i < file->lines.size(); ++i) {
        const auto cells = splitCells(file->lines[i]);
        if (cells.front().rfind("Combin #", 0) == 0) {
            column = columnOf(cells, "any alloc");
            if (!column) column = columnOf(cells, "Any alloc");
            if (!column) return Status::error(malformedMessage(*file, i + 1, "no column \"any alloc\""));
            continue;
        }
        const auto step = leadingNumber(cells.front());
        if (!step || cells.front().find("==>") == std::string::npos) continue;
        if (!column) {  // a combination line: the loci of the step
            lociOfStep[*step] = static_cast<int>(filledCells(file->lines[i]).size()) - 1;
            continue;
        }
        const auto value = *column < cells.size() ? parseNumber(cells[*column]) : std::nullopt;
        if (!value)
            return Status::error(
                malformedMessage(*file, i + 1, "the correctness of this step is not a number"));
        const auto loci = lociOfStep.find(*step);
        curve.points.push_back(
            {loci != lociOfStep.end() && loci->second > 0 ? loci->second : *step, *value, {}, {}});
    }
    if (curve.points.empty())
        return Status::error(file->name + " holds no proportions per step (the run did not finish).");
    out.curves.push_back(std::move(curve));
    return {};
}

// The table of correct allocation frequencies per iteration and class, with its average and SD rows.
Status readClasses(const ResultText& summary, SimulationResults& out) {
    std::size_t i = 0;
    while (i < summary.lines.size() && summary.lines[i].rfind("Iteration #", 0) != 0) ++i;
    if (i == summary.lines.size()) return Status::error(summary.name + " holds no correctness per class.");
    std::vector<std::string> labels = filledCells(summary.lines[i]);
    labels.erase(labels.begin());
    std::vector<std::vector<std::optional<double>>> iterations;
    std::vector<std::string> mean, sd;
    for (++i; i < summary.lines.size() && sd.empty(); ++i) {
        std::vector<std::string> cells = filledCells(summary.lines[i]);
        if (cells.empty()) continue;
        const std::string first = cells.front();
        cells.erase(cells.begin());
        if (cells.size() != labels.size())
            return Status::error(malformedMessage(
                summary, i + 1, "not a row of " + std::to_string(labels.size()) + " classes"));
        if (first.rfind("Average", 0) == 0) {
            mean = cells;
        } else if (first.rfind("SD", 0) == 0) {
            sd = cells;
        } else {
            std::vector<std::optional<double>> values;
            for (const auto& c : cells) values.push_back(parseNumber(c));
            iterations.push_back(std::move(values));
        }
    }
    if (mean.empty() || sd.empty())
        return Status::error(summary.name + " holds no average and SD of the correctness per class.");
    for (std::size_t c = 0; c < labels.size(); ++c) {
        const auto m = parseNumber(mean[c]);
        const auto s = parseNumber(sd[c]);
        if (!m || !s) {
            out.notes.push_back(labels[c] + ": no correctness (no pseudo-offspring of this class).");
            continue;
        }
        ClassCorrectness cc{labels[c], *m, *s, *m, *m, {}};
        for (const auto& row : iterations)
            if (row[c]) {
                cc.lowest = std::min(cc.lowest, *row[c]);
                cc.highest = std::max(cc.highest, *row[c]);
            }
        out.classes.push_back(cc);
    }
    return {};
}

// The standard errors of "Summary.tsv": of the correctness of each class of the last loci set, and
// of each step of a sequence (with its loci).
Status applySummaryTable(const std::string& folder, SimulationResults& out) {
    const Result<std::optional<TidyTable>> reading =
        readTidyTable(folder + SummaryTableName, {"size", "loci", "figure", "class", "mean", "se"});
    if (!reading) return reading.failure();
    if (!reading.value()) return {};
    const TidyTable& t = *reading.value();
    const std::size_t size = *t.column("size"), loci = *t.column("loci"), figure = *t.column("figure"),
                      group = *t.column("class"), se = *t.column("se");
    std::vector<const std::vector<std::string>*> overall;  // "correct" of "all", per loci set
    std::map<std::string, std::optional<double>> lastSet;
    std::string last;
    for (const auto& row : t.rows) {
        if (row[figure] != "correct") continue;
        const std::string set = row[size] + "\t" + row[loci];
        if (set != last) lastSet.clear();
        last = set;
        lastSet[row[group]] = parseNumber(row[se]);
        if (row[group] == "all") overall.push_back(&row);
    }
    for (ClassCorrectness& c : out.classes) {
        const auto found = lastSet.find(c.label == "GLOBAL" ? "all" : c.label);
        if (found != lastSet.end()) c.se = found->second;
    }
    if (out.strategy == SimulationStrategy::CumulativeSequence && !out.curves.empty() &&
        overall.size() == out.curves.front().points.size())
        for (std::size_t k = 0; k < overall.size(); ++k) {
            CorrectnessPoint& p = out.curves.front().points[k];
            p.se = parseNumber((*overall[k])[se]);
            p.names = (*overall[k])[loci];
        }
    return {};
}

}  // namespace

std::string pointCaption(const CorrectnessPoint& p) {
    std::string text = std::to_string(p.loci) + (p.loci == 1 ? " locus: " : " loci: ");
    char number[32];
    std::snprintf(number, sizeof number, "%g", p.correctness);
    text += number;
    if (p.se) {
        std::snprintf(number, sizeof number, "%.2g", *p.se);
        text += std::string(" \u00b1 ") + number + " (SE)";
    }
    if (!p.names.empty()) text += "\n" + p.names;
    return text;
}

Result<SimulationResults> readSimulationResults(const std::string& folder, bool sexed) {
    SimulationResults r;
    r.sexed = sexed;
    const auto summary = readResultText(folder + SummaryName);
    if (!summary || summary->lines.empty())
        return Result<SimulationResults>::error("No simulation results in " + folder +
                                                ": \"Summary.xls\" is missing.");
    if (std::any_of(summary->lines.begin(), summary->lines.end(), isSizeBanner)) {
        Result<SubsetResults> tables = readSubsetResults(folder);
        if (!tables) return tables.failure();
        r.sizes = std::move(tables->sizes);
        r.ranking = std::move(tables->ranking);
        r.notes = std::move(tables->notes);
        if (Status st = readSubsets(*summary, r); !st) return st.failure();
        r.strategy = r.criterion ? SimulationStrategy::MinimalSubsets : SimulationStrategy::AllSubsets;
        return r;
    }
    r.strategy = summary->lines.front().find(LastCombinationOnly) != std::string::npos
                     ? SimulationStrategy::CumulativeSequence
                     : SimulationStrategy::ChosenLoci;
    if (Status st = readClasses(*summary, r); !st) return st.failure();
    if (r.strategy == SimulationStrategy::CumulativeSequence)
        if (Status st = readSequence(folder, r); !st) return st.failure();
    if (Status st = applySummaryTable(folder, r); !st) return st.failure();
    return r;
}

}  // namespace kivra::results
