#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/text_writer.h"
#include "simulation/loci_set_figures.h"
#include "simulation/simulation_run.h"
#include "simulation/subset_answer.h"

namespace kivra {

// The tidy tables a simulation writes beside its specified files (UTF-8, tab-separated, one header
// line, LF line ends): the figures of its loci sets for every strategy, and for the subset strategies
// the ranking of every subset and a summary of every size.
inline constexpr const char* SummaryTableName = "Summary.tsv";
inline constexpr const char* SubsetRankingName = "Subset ranking.tsv";
inline constexpr const char* SubsetSummaryName = "Subset summary.tsv";

// Collects the figures of every loci set in run order and writes the tidy tables: the summary rows of
// a choice or a sequence run as they come, those of the best subset of each size, the ranking and the
// size summary of a subsets run once each size is complete. Writers may be null (not written).
class SimulationTables {
  public:
    SimulationTables(LociStrategy strategy, double criterion, int startSize, int iterations);

    // Writes the header lines; the writers must outlive the tables.
    void start(TextWriter* summary, TextWriter* ranking, TextWriter* sizes);
    void add(LociSetFigures figures);
    // Completes the last size of a subsets run.
    void finish();

    // The answer of a subsets run once finished; nothing for the other strategies.
    std::optional<SubsetAnswer> answer() const;

  private:
    struct Subset {
        double correct = 0;
        double key = 0;  // what the ranking compares
        std::optional<double> se;
        std::string row;  // the ranking row but for its rank
    };
    void completeSize();
    void writeSummaryRows(const LociSetFigures& figures);

    bool subsets_ = false;
    bool minimal_ = false;
    double criterion_ = 0;
    int startSize_ = 1;
    int iterations_ = 0;
    TextWriter* summary_ = nullptr;
    TextWriter* ranking_ = nullptr;
    TextWriter* sizes_ = nullptr;

    // The size being collected.
    int size_ = 0;
    std::vector<Subset> current_;
    std::optional<LociSetFigures> best_;  // its best subset so far, whose summary rows are written
    std::vector<SizeSummary> done_;
};

}  // namespace kivra
