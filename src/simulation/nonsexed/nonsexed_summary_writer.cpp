#include "simulation/nonsexed/nonsexed_result_writers.h"
#include "simulation/nonsexed/nonsexed_text_parts.h"

namespace kivra {
namespace {

using namespace nonsexed_text;

void writeSummaryParameters(TextWriter& out, const NonSexedRunFacts& facts,
                            const std::vector<UsedLocus>& loci) {
    const NonSexedSimulationSettings& s = facts.s();
    const bool nu = facts.hasUncollected();
    if (facts.lastCombinationOnly) out.text(LastCombinationOnly).endl();
    out.text("PARAMETERS").endl();
    out.text(s.parental ? "Type of simulations : non-sexed parental"
                        : "Type of simulation : non-sexed preparental");
    out.endl(2);
    labelled(out, "Collected parents file :", noneIfEmpty(s.parental, s.parentsFile));
    labelled(out, "Sample file to generate pseudo-collected parents :",
             noneIfEmpty(!s.parental, s.pseudoCollectedSampleFile));
    labelled(out, "Sample file to generate uncollected parents :", noneIfEmpty(nu, s.uncollectedSampleFile));
    labelled(out, "Name of loci file", s.lociFile);
    if (s.parental)
        out.text("Size of collected parental group :").tab(4).num(facts.collectedCount).endl();
    else
        labelled(out, "Size of pseudo-collected parental sample :", s.pseudoCollectedEstimate);
    labelled(out, "Size of uncollected parents :", s.uncollectedEstimate);
    out.text("Number of iterations :").tab(4).num(s.iterations).endl();
    out.text("Number of pseudo-offspring generated at each iteration :")
        .tab(4)
        .num(facts.counts.total())
        .endl(2);
    out.text("Error model").tab(2);
    writeErrorModelValues(out, s);
    out.endl().text("Maximum offset tolerance :").tab(2).num(s.maxOffsetTolerance).endl(2);
    writeLociWithPhrases(out, loci);
}

void writeOriginDistribution(TextWriter& out, const NonSexedRunFacts& facts) {
    out.text("DISTRIBUTIONS OF PSEUDO-OFFSPRING ACCORDING TO PARENTAL ORIGIN :").endl();
    out.text("C X C :")
        .tab()
        .num(facts.counts.cc)
        .tab()
        .text("pseudo-offspring from two (pseudo)collected parents");
    out.endl().text("C X U :").tab().num(facts.counts.cu).tab();
    out.text("pseudo-offspring from one (pseudo)collected parent and one uncollected parent").endl();
    out.text("U X U :")
        .tab()
        .num(facts.counts.uu)
        .tab()
        .text("pseudo-offspring from two uncollected parents");
    out.endl(3);
}

void writeAverageFrequencies(TextWriter& out, const DecisionSummary& summary) {
    out.text("AVERAGE FREQUENCIES OF TYPES OF ALLOCATIONS :").endl();
    labelled(out, "two collected parents :", summary.pairAllocations);
    labelled(out, "one collected parent and one uncollected (UC) parent :", summary.oneCollected);
    labelled(out, "two uncollected (UC) parents :", summary.noneCollected);
    out.endl(2);
    labelled(out, "AVERAGE PROPORTION OF ALLOCATIONS TO A COLLECTED PARENT :", summary.collectedProportion,
             6);
    out.endl(2);
    out.text("ESTIMATED CORRECTNESS PROBABILITIES :").endl();
    labelled(out, "estimated probability that any allocation is correct :", summary.anyCorrect, 6);
    labelled(out, "estimated probability that allocation to a collected parent is correct :",
             summary.collectedCorrect, 6);
    labelled(out, "estimated probability that allocation to an uncollected (UC) parent is correct :",
             summary.uncollectedCorrect, 6);
    out.endl(2);
}

// The correctness of every iteration by class, with their average and standard deviation; the C X U
// and U X U columns read NA when there are no uncollected parents.
void writeCorrectnessByIteration(TextWriter& out, bool nu, const std::vector<IterationValues>& iterations,
                                 const DecisionSummary& summary) {
    out.text("DISTRIBUTION OF CORRECT ALLOCATION FREQUENCIES ACCORDING TO PARENTAL ORIGIN :").endl();
    out.text("Correct :").tab().text("correct allocation to a (pseudo)collected parent").endl();
    out.tab().text("non-allocation (UC) when parent is indeed uncollected").endl(2);
    out.text("Iteration # :")
        .tab(2)
        .text("C X C")
        .tab()
        .text("C X U")
        .tab()
        .text("U X U")
        .tab()
        .text("GLOBAL");
    out.endl();
    auto fourCells = [&](double cc, double cu, double uu, double global) {
        out.num(cc).tab();
        if (nu)
            out.num(cu).tab().num(uu);
        else
            out.text("NA").tab().text("NA");
        out.tab().num(global);
    };
    for (std::size_t i = 0; i < iterations.size(); ++i) {
        const IterationValues& v = iterations[i];
        out.num(static_cast<int>(i + 1)).tab(2);
        fourCells(v.correctness[0], v.correctness[1], v.correctness[2], v.recomputedGlobal);
        out.tab().endl();
    }
    out.endl();
    const auto& cm = summary.correctnessMean;
    const auto& cs = summary.correctnessSd;
    out.tab().text("Average :").tab();
    fourCells(cm[0], cm[1], cm[2], cm[3]);
    out.endl().tab().text("SD    :").tab();
    fourCells(cs[0], cs[1], cs[2], cs[3]);
    out.endl(3);
}

void writeStatisticsByClass(TextWriter& out, const NonSexedRunFacts& facts, const DecisionSummary& summary) {
    out.text("STATISTICS OVER ALL ITERATIONS").endl();
    out.text("Correct:").tab();
    out.text("correct allocation of a (pseudo)parent or non-allocation of an uncollected parent").endl();
    out.text("SD :").tab().text("standard deviation of frequencies taken over all iterations").endl();
    out.text("Allocation").tab().text("allocation to a collected parent").endl(3);

    const char* headings[] = {"1)    C X C", "2)    C X U", "3)    U X U"};
    const char* descriptions[] = {
        "Pseudo-offspring from two (pseudo)collected parents",
        "Pseudo-offspring from one (pseudo)collected parent and one uncollected parent",
        "Pseudo-offsprings from two uncollected parents"};
    for (OriginClass c : AllClasses) {
        const int k = static_cast<int>(c);
        const bool shown = facts.adjusted.of(c) != 0;
        auto value = [&](double v) -> TextWriter& { return shown ? out.num(v) : out.text("NA"); };
        if (shown) out.text(headings[k]).tab().text(descriptions[k]).endl();
        out.text("Number of pseudo-offspring generated per iteration =").num(facts.counts.of(c)).endl();
        out.text("Results from allocation").tab(2).text("Frequencies average").tab(2).text("SD").endl();
        int counter = firstCounter(c);
        for (const DecisionRow& row : classRows(c)) {
            if (row.firstOfGroup) out.text(allocatedLabel(row.allocated));
            out.tab().text(correctLabel(row.correct)).tab();
            value(summary.counterMean[counter]).tab(2);
            value(summary.counterSd[counter]).endl();
            ++counter;
        }
        out.endl().text("Frequency correct :").tab(2);
        value(summary.correctnessMean[k]).tab(2);
        value(summary.correctnessSd[k]).endl(2);
    }
}

void writeGlobalStatistics(TextWriter& out, const NonSexedRunFacts& facts, const DecisionSummary& summary) {
    out.text("GLOBAL :").tab().text("All pseudo-offspring").endl();
    out.text("Number of pseudo-offspring generated per iteration :").num(facts.counts.total()).endl();
    out.text("Results from allocation").tab(2).text("Average").tab().text("SD").endl();
    int entry = 0;
    for (const DecisionRow& row : globalRows()) {
        if (row.firstOfGroup) out.text(allocatedLabel(row.allocated));
        out.tab().text(correctLabel(row.correct)).tab().num(summary.tableMean[entry]).tab();
        out.num(summary.tableSd[entry]).endl();
        ++entry;
    }
    out.endl().text("Frequency correct :").tab(2).num(summary.tableMean[table::Global]).tab();
    out.num(summary.tableSd[table::Global]).endl();
}

}  // namespace

void writeSummary(TextWriter& out, const NonSexedRunFacts& facts, const std::vector<UsedLocus>& loci,
                  const std::vector<IterationValues>& iterations, const DecisionSummary& summary) {
    writeSummaryParameters(out, facts, loci);
    writeOriginDistribution(out, facts);
    writeAverageFrequencies(out, summary);
    writeCorrectnessByIteration(out, facts.hasUncollected(), iterations, summary);
    writeStatisticsByClass(out, facts, summary);
    writeGlobalStatistics(out, facts, summary);
}

}  // namespace kivra
