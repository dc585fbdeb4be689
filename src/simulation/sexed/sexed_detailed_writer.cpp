#include "simulation/sexed/sexed_detailed_writer.h"

#include "simulation/sexed/sexed_decision_tables.h"

namespace kivra {
namespace {

const char* const BlockTitles[] = {
    "1 / (pseudo)collected male X (pseudo)collected female",
    "2 / (pseudo)collected male X uncollected female",
    "3 / uncollected male X (pseudo)collected female",
    "4 / uncollected male parent X uncollected female parent",
    "GLOBAL : all offspring",
};

void writeBlock(TextWriter& out, int table, int count, const SexedDecisionSeries& series, int i) {
    const DecisionRowText* texts = decisionRowTexts(table);
    const int countRow = (table == 0 || table == SexedClassCount) ? 4 : 3;
    for (int r = 0; r < decisionRowCount(table); ++r) {
        if (r == 0) out.text(BlockTitles[table]);
        out.tab();
        if (r == countRow) out.text("# of offspring = ").num(count);
        out.tab(3);
        if (texts[r].allocated) out.text(texts[r].allocated);
        out.tab().text(texts[r].correct).tab();
        const auto& s = table < SexedClassCount ? series.row(table, r) : series.global[r];
        out.num(s.values[i]).endl();
    }
}

void writeFormula(TextWriter& out, int k, const SexedDecisionSeries& series, int i) {
    out.text("     ( ");
    for (int r = 0; r < SexedDecisionRows[k]; ++r) {
        if (r > 0) out.text(" + ");
        out.num(SexedDecisionWeights[k][r]).text("x").num(series.row(k, r).values[i]);
    }
    out.text(" )/2 = ").num(series.score(k).values[i]).endl();
}

}  // namespace

void writeDetailedLegend(TextWriter& out) {
    out.text("CORRECTNESS STATISTICS PER ITERATION :").endl();
    out.text("Correct :").tab().text("---> Parent or pseudo-parent allocated is correct").endl();
    out.tab().text("---> Non allocation of a parent corresponds to an uncollected parent").endl(3);
}

void writeDetailedIteration(TextWriter& out, int iteration, const SexedDecisionSeries& series,
                            const SexedRunFacts& facts) {
    out.text("Iteration n\xB0 : ").num(iteration + 1).endl();
    out.text("Parental origin").tab(4).text("Collected").tab().text("Collected").endl();
    out.tab(4).text("Allocated").tab().text("Correct").tab().text("Frequency").endl();
    const char* const frequencyLabel = "     Frequency of correct allocation or non allocation : ";
    for (int k = 0; k < SexedClassCount; ++k) {
        writeBlock(out, k, facts.classCounts[k], series, iteration);
        out.endl();
        out.text(frequencyLabel).num(series.score(k).values[iteration]).endl();
        writeFormula(out, k, series, iteration);
        out.endl(2);
    }
    writeBlock(out, SexedClassCount, facts.produced(), series, iteration);
    out.endl();
    out.text(frequencyLabel).num(series.global[GlobalDecisionRows].values[iteration]).endl();
    out.endl(3);
}

}  // namespace kivra
