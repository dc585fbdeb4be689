#include "simulation/simulation_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "simulation/loci_subsets.h"

namespace kivra {
namespace {

std::string cell(double value) {
    return formatDouble(value);
}

std::string cell(const std::optional<double>& value) {
    return value ? formatDouble(*value) : std::string();
}

// The correctness as subsets are ranked by: rounded to ten significant digits, so that the same
// proportion summed in another order ties with itself.
double rankKey(double correct) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", correct);
    return std::strtod(text, nullptr);
}

}  // namespace

SimulationTables::SimulationTables(LociStrategy strategy, double criterion, int startSize, int iterations)
    : subsets_(strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets),
      minimal_(strategy == LociStrategy::MinimalSubsets),
      criterion_(criterion),
      startSize_(startSize),
      iterations_(iterations) {}

void SimulationTables::start(TextWriter* summary, TextWriter* ranking, TextWriter* sizes) {
    summary_ = summary;
    ranking_ = subsets_ ? ranking : nullptr;
    sizes_ = subsets_ ? sizes : nullptr;
    if (summary_) summary_->text("size\tloci\tfigure\tclass\tmean\tsd\tse\titerations\n");
    if (ranking_)
        ranking_->text(
            "size\tloci\tcorrect\tcorrect_collected\tcorrect_uncollected\tshare_2_collected\t"
            "share_1_collected\tshare_0_collected\tsd\tse\trank\n");
    if (sizes_)
        sizes_->text(
            "size\tsubsets\tbest_loci\tbest_correct\tbest_se\tmean_correct\tmean_se\tworst_correct\t"
            "reaching_criterion\tanswer\n");
}

void SimulationTables::writeSummaryRows(const LociSetFigures& f) {
    if (!summary_) return;
    const std::string set = std::to_string(f.size) + "\t" + f.loci + "\t";
    for (const FigureRow& r : f.figures) {
        const Estimate& e = r.estimate;
        summary_->text(set + r.figure + "\t" + r.group + "\t" + cell(e.mean) + "\t" + cell(e.sd) + "\t" +
                       cell(e.se) + "\t" + std::to_string(e.iterations) + "\n");
    }
}

void SimulationTables::add(LociSetFigures f) {
    if (!subsets_) {
        writeSummaryRows(f);
        return;
    }
    if (f.size != size_) {
        completeSize();
        size_ = f.size;
    }
    Subset s;
    s.correct = f.correct;
    s.key = rankKey(f.correct);
    s.se = f.correctness.se;
    s.row = std::to_string(f.size) + "\t" + f.loci + "\t" + cell(f.correct) + "\t" +
            cell(f.correctCollected) + "\t" + cell(f.correctUncollected) + "\t" + cell(f.shares[0]) + "\t" +
            cell(f.shares[1]) + "\t" + cell(f.shares[2]) + "\t" + cell(f.correctness.sd) + "\t" +
            cell(f.correctness.se) + "\t";
    current_.push_back(std::move(s));
    if (!best_ || s.key > rankKey(best_->correct)) best_ = std::move(f);
}

void SimulationTables::completeSize() {
    if (current_.empty()) return;
    SizeSummary sum;
    sum.size = size_;
    sum.subsets = current_.size();
    sum.bestLoci = best_->loci;
    sum.bestCorrect = best_->correct;
    sum.bestSe = best_->correctness.se;
    double total = 0, variances = 0;
    bool everySe = true;
    sum.worstCorrect = current_.front().correct;
    for (const Subset& s : current_) {
        total += s.correct;
        sum.worstCorrect = std::min(sum.worstCorrect, s.correct);
        if (s.se)
            variances += *s.se * *s.se;
        else
            everySe = false;
        if (minimal_ && criterionReached(s.correct, criterion_)) ++sum.reaching;
    }
    const double count = static_cast<double>(current_.size());
    sum.meanCorrect = total / count;
    if (everySe) sum.meanSe = std::sqrt(variances) / count;
    const bool answered =
        std::any_of(done_.begin(), done_.end(), [](const SizeSummary& s) { return s.answer; });
    sum.answer = minimal_ && sum.reaching > 0 && !answered;

    // Best first; equally good subsets keep their enumeration order and share their rank.
    std::stable_sort(current_.begin(), current_.end(),
                     [](const Subset& a, const Subset& b) { return a.key > b.key; });
    if (ranking_) {
        std::size_t rank = 1;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            if (k > 0 && current_[k].key != current_[k - 1].key) rank = k + 1;
            ranking_->text(current_[k].row + std::to_string(rank) + "\n");
        }
    }
    if (sizes_)
        sizes_->text(std::to_string(sum.size) + "\t" + std::to_string(sum.subsets) + "\t" + sum.bestLoci +
                     "\t" + cell(sum.bestCorrect) + "\t" + cell(sum.bestSe) + "\t" + cell(sum.meanCorrect) +
                     "\t" + cell(sum.meanSe) + "\t" + cell(sum.worstCorrect) + "\t" +
                     (minimal_ ? std::to_string(sum.reaching) : std::string()) + "\t" +
                     (minimal_ ? (sum.answer ? "yes" : "no") : "") + "\n");
    writeSummaryRows(*best_);
    done_.push_back(std::move(sum));
    current_.clear();
    best_.reset();
}

void SimulationTables::finish() {
    if (subsets_) completeSize();
}

std::optional<SubsetAnswer> SimulationTables::answer() const {
    if (!subsets_) return std::nullopt;
    return SubsetAnswer{minimal_, criterion_, startSize_, iterations_, done_};
}

}  // namespace kivra
