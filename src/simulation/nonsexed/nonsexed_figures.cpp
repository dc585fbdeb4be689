#include "simulation/nonsexed/nonsexed_figures.h"

#include <functional>

namespace kivra {
namespace {

constexpr const char* TrueClasses[OriginClassCount] = {"C X C", "C X U", "U X U"};
constexpr const char* DeclaredClasses[3] = {"2 C", "C + UC", "2 UC"};

// The decision counters with the parents they allocate and the decisions they get right.
struct CounterMeaning {
    int counter;
    int allocated;
    int correct;
};
constexpr CounterMeaning Counters[] = {
    {decision::C0, 2, 2},     {decision::C0 + 1, 2, 1}, {decision::C0 + 2, 2, 0}, {decision::C0 + 3, 1, 1},
    {decision::C0 + 4, 1, 0}, {decision::C0 + 5, 0, 0}, {decision::D0, 2, 1},     {decision::D0 + 1, 2, 0},
    {decision::D0 + 2, 1, 2}, {decision::D0 + 3, 1, 1}, {decision::D0 + 4, 0, 1}, {decision::E0, 2, 0},
    {decision::E0 + 1, 1, 1}, {decision::E0 + 2, 0, 2},
};

int classOf(int counter) {
    return counter < decision::D0 ? 0 : counter < decision::E0 ? 1 : 2;
}

std::string decisionFigure(int allocated, int correct) {
    return "allocated_" + std::to_string(allocated) + "_correct_" + std::to_string(correct);
}

using Value = std::function<std::optional<double>(const IterationValues&)>;

// The estimate over the iterations that give a value.
Estimate over(const std::vector<IterationValues>& iterations, const Value& value) {
    std::vector<double> x;
    for (const IterationValues& v : iterations)
        if (const auto y = value(v)) x.push_back(*y);
    return estimateOf(x);
}

void addFigure(LociSetFigures& f, std::string figure, std::string group, Estimate e) {
    f.figures.push_back({std::move(figure), std::move(group), std::move(e)});
}

// Declared classes: both parents allocated, one, none; right when every decision of the
// pseudo-offspring is (2 correct); and their shares.
void addDeclaredClasses(LociSetFigures& f, const std::vector<IterationValues>& iterations, bool any) {
    for (int a = 2; a >= 0; --a) {
        addFigure(f, "declared_right", DeclaredClasses[2 - a],
                  over(iterations, [&](const IterationValues& v) {
                      double declared = 0, right = 0;
                      for (const CounterMeaning& m : Counters) {
                          if (m.allocated != a) continue;
                          declared += v.counters[m.counter];
                          if (m.correct == 2) right += v.counters[m.counter];
                      }
                      return declared > 0 ? std::optional<double>(right / declared) : std::nullopt;
                  }));
    }
    for (int a = 2; a >= 0; --a) {
        addFigure(f, "declared_share", DeclaredClasses[2 - a],
                  over(iterations, [&](const IterationValues& v) {
                      if (!any) return std::optional<double>();
                      const int first = (2 - a) * 3;  // the table's rows of a allocated parents
                      return std::optional<double>(v.table[first] + v.table[first + 1] + v.table[first + 2]);
                  }));
    }
}

// Every decision of each true class, then of all pseudo-offspring.
void addDecisionRows(LociSetFigures& f, const std::vector<IterationValues>& iterations,
                     const ClassCounts& counts, bool any) {
    for (const CounterMeaning& m : Counters) {
        const int size = counts.of(static_cast<OriginClass>(classOf(m.counter)));
        addFigure(f, decisionFigure(m.allocated, m.correct), TrueClasses[classOf(m.counter)],
                  over(iterations, [&](const IterationValues& v) {
                      return size != 0 ? std::optional<double>(v.counters[m.counter] / size) : std::nullopt;
                  }));
    }
    for (int a = 2; a >= 0; --a)
        for (int c = 2; c >= 0; --c)
            addFigure(f, decisionFigure(a, c), "all", over(iterations, [&](const IterationValues& v) {
                          return any ? std::optional<double>(v.table[(2 - a) * 3 + (2 - c)]) : std::nullopt;
                      }));
}

}  // namespace

LociSetFigures nonSexedFigures(const std::vector<IterationValues>& iterations, const ClassCounts& counts,
                               const DecisionSummary& decisions, int size, std::string loci) {
    LociSetFigures f;
    f.size = size;
    f.loci = std::move(loci);
    f.correct = decisions.anyCorrect;
    // No allocation to a collected parent (no non-allocation) in any iteration: the probability is
    // unknown, where the summary writes 0.
    if (decisions.pairAllocations + decisions.oneCollected > 0)
        f.correctCollected = decisions.collectedCorrect;
    if (decisions.oneCollected + decisions.noneCollected > 0)
        f.correctUncollected = decisions.uncollectedCorrect;
    f.shares = {decisions.pairAllocations, decisions.oneCollected, decisions.noneCollected};
    const bool any = counts.total() != 0;
    f.correctness = over(iterations, [&](const IterationValues& v) {
        return any ? std::optional<double>(v.recomputedGlobal) : std::nullopt;
    });
    const int iterationCount = static_cast<int>(iterations.size());

    for (int c = 0; c < OriginClassCount; ++c) {
        const bool present = counts.of(static_cast<OriginClass>(c)) != 0;
        addFigure(f, "correct", TrueClasses[c], over(iterations, [&](const IterationValues& v) {
                      return present ? std::optional<double>(v.correctness[c]) : std::nullopt;
                  }));
    }
    addFigure(f, "correct", "all", f.correctness);
    addDeclaredClasses(f, iterations, any);
    addFigure(f, "correct_collected", "all", Estimate{f.correctCollected, {}, {}, iterationCount});
    addFigure(f, "correct_uncollected", "all", Estimate{f.correctUncollected, {}, {}, iterationCount});
    addDecisionRows(f, iterations, counts, any);
    return f;
}

}  // namespace kivra
