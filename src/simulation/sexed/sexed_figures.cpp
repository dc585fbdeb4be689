#include "simulation/sexed/sexed_figures.h"

#include <functional>
#include <optional>

namespace kivra {
namespace {

constexpr const char* TrueClasses[SexedClassCount] = {"MC X FC", "MC X FU", "MU X FC", "MU X FU"};
constexpr const char* DeclaredClasses[SexedClassCount] = {"CM + CF", "CM + UCF", "UCM + CF", "UCM + UCF"};

// The parents each decision row allocates and gets right, in the order of the tables.
struct RowMeaning {
    const char* allocated;
    const char* correct;
};
const RowMeaning PairRows[9] = {
    {"male_female", "male_female"}, {"male_female", "male"}, {"male_female", "female"},
    {"male_female", "none"},        {"male", "male"},        {"male", "none"},
    {"female", "female"},           {"female", "none"},      {"none", "none"}};
const RowMeaning MaleFemaleUncollectedRows[6] = {{"male_female", "male"}, {"male_female", "none"},
                                                 {"male", "male"},        {"male", "none"},
                                                 {"female", "none"},      {"none", "none"}};
const RowMeaning MaleUncollectedRows[6] = {{"male_female", "female"}, {"male_female", "none"},
                                           {"male", "none"},          {"female", "female"},
                                           {"female", "none"},        {"none", "none"}};
const RowMeaning BothUncollectedRows[4] = {
    {"male_female", "none"}, {"male", "none"}, {"female", "none"}, {"none", "none"}};
const RowMeaning* const ClassRows[SexedClassCount] = {PairRows, MaleFemaleUncollectedRows,
                                                      MaleUncollectedRows, BothUncollectedRows};

std::string decisionFigure(const RowMeaning& m) {
    return std::string("allocated_") + m.allocated + "_correct_" + m.correct;
}

using Value = std::function<std::optional<double>(std::size_t)>;

Estimate over(int iterations, const Value& value) {
    std::vector<double> x;
    for (int i = 0; i < iterations; ++i)
        if (const auto y = value(static_cast<std::size_t>(i))) x.push_back(*y);
    return estimateOf(x);
}

void addFigure(LociSetFigures& f, std::string figure, std::string group, Estimate e) {
    f.figures.push_back({std::move(figure), std::move(group), std::move(e)});
}

// Declared classes, right when every decision is: the pair of true parents (a1), the true male with
// the female truly uncollected (b3), the reverse (c4), both truly uncollected (d4); and their shares.
void addDeclaredClasses(LociSetFigures& f, const SexedDecisionSeries& series,
                        const std::array<int, SexedClassCount>& classCounts, int total) {
    const int n = series.iterations();
    auto g = [&](int row, std::size_t i) { return series.global[row - 1].values[i]; };
    const double totalCount = total;
    auto classShare = [&](int k, int row, std::size_t i) {
        return series.row(k, row - 1).values[i] * classCounts[k] / totalCount;
    };
    const std::function<double(std::size_t)> declared[SexedClassCount] = {
        [&](std::size_t i) { return g(1, i) + g(2, i) + g(3, i) + g(4, i); },
        [&](std::size_t i) { return g(5, i) + g(6, i); }, [&](std::size_t i) { return g(7, i) + g(8, i); },
        [&](std::size_t i) { return g(9, i); }};
    const std::function<double(std::size_t)> right[SexedClassCount] = {
        [&](std::size_t i) { return g(1, i); }, [&](std::size_t i) { return classShare(1, 3, i); },
        [&](std::size_t i) { return classShare(2, 4, i); },
        [&](std::size_t i) { return classShare(3, 4, i); }};
    for (int k = 0; k < SexedClassCount; ++k)
        addFigure(f, "declared_right", DeclaredClasses[k], over(n, [&](std::size_t i) {
                      const double d = total != 0 ? declared[k](i) : 0.0;
                      return d > 0 ? std::optional<double>(right[k](i) / d) : std::nullopt;
                  }));
    for (int k = 0; k < SexedClassCount; ++k)
        addFigure(f, "declared_share", DeclaredClasses[k], over(n, [&](std::size_t i) {
                      return total != 0 ? std::optional<double>(declared[k](i)) : std::nullopt;
                  }));
}

// Every decision row of each true class, then of all pseudo-offspring.
void addDecisionRows(LociSetFigures& f, const SexedDecisionSeries& series,
                     const std::array<int, SexedClassCount>& classCounts, int total) {
    const int n = series.iterations();
    for (int k = 0; k < SexedClassCount; ++k)
        for (int r = 0; r < SexedDecisionRows[k]; ++r)
            addFigure(f, decisionFigure(ClassRows[k][r]), TrueClasses[k], over(n, [&](std::size_t i) {
                          return classCounts[k] != 0 ? std::optional<double>(series.row(k, r).values[i])
                                                     : std::nullopt;
                      }));
    for (int r = 0; r < GlobalDecisionRows; ++r)
        addFigure(f, decisionFigure(PairRows[r]), "all", over(n, [&](std::size_t i) {
                      return total != 0 ? std::optional<double>(series.global[r].values[i]) : std::nullopt;
                  }));
}

}  // namespace

LociSetFigures sexedFigures(const SexedDecisionSeries& series, const SexedCorrectnessEstimates& estimates,
                            const std::array<int, SexedClassCount>& classCounts, int size, std::string loci) {
    const int n = series.iterations();
    const int total = classCounts[0] + classCounts[1] + classCounts[2] + classCounts[3];
    LociSetFigures f;
    f.size = size;
    f.loci = std::move(loci);
    f.correct = series.global[GlobalDecisionRows].mean;
    // Unknown when no such decision was made (the summary writes 0 then).
    const double allCollected = estimates.allMale + estimates.allFemale;
    if (allCollected != 0)
        f.correctCollected = (estimates.correctMale + estimates.correctFemale) / allCollected;
    if (estimates.allNonAllocations != 0) f.correctUncollected = estimates.nonAllocationProbability();
    auto known = [](double denominator, double p) {
        return denominator != 0 ? std::optional<double>(p) : std::nullopt;
    };
    auto mean = [&](int row) { return series.global[row - 1].mean; };
    f.shares = {mean(1) + mean(2) + mean(3) + mean(4), mean(5) + mean(6) + mean(7) + mean(8), mean(9)};
    f.correctness = over(n, [&](std::size_t i) {
        return total != 0 ? std::optional<double>(series.global[GlobalDecisionRows].values[i]) : std::nullopt;
    });

    for (int k = 0; k < SexedClassCount; ++k)
        addFigure(f, "correct", TrueClasses[k], over(n, [&](std::size_t i) {
                      return classCounts[k] != 0 ? std::optional<double>(series.score(k).values[i])
                                                 : std::nullopt;
                  }));
    addFigure(f, "correct", "all", f.correctness);
    addDeclaredClasses(f, series, classCounts, total);
    addFigure(f, "correct_collected", "all", Estimate{f.correctCollected, {}, {}, n});
    addFigure(f, "correct_collected_male", "all",
              Estimate{known(estimates.allMale, estimates.maleProbability()), {}, {}, n});
    addFigure(f, "correct_collected_female", "all",
              Estimate{known(estimates.allFemale, estimates.femaleProbability()), {}, {}, n});
    addFigure(f, "correct_uncollected", "all", Estimate{f.correctUncollected, {}, {}, n});
    addDecisionRows(f, series, classCounts, total);
    return f;
}

}  // namespace kivra
