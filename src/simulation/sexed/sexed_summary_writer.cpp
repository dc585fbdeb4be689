/*
 * Writes the text of the summary file from finished series and estimates; nothing is accumulated
 * here, and the only arithmetic is adding up global row means. writeSummaryResults covers a run
 * over one loci set, from the averages through the table of iterations to one block per class and
 * a global block. The writeSubsets functions are separate pieces that the caller puts together:
 * loci and definitions once, then a banner, a choice line and rows as the subsets are worked
 * through. The series must have been through finish first, or the means and deviations print as 0.
 */
#include "simulation/sexed/sexed_summary_writer.h"

#include "simulation/sexed/sexed_decision_tables.h"
#include "simulation/sexed/sexed_parameter_writers.h"

namespace kivra {
namespace {

// Stands in for the values of a class without pseudo-offspring. Its stored frequencies are 0,
// which would otherwise read as a class where every decision failed.
const char* const NotAvailable = "       NA";

// Takes the row number as the tables name it, from 1. Rows 1 to 9 are decisions, and 10 reaches
// the score stored right after them.
double g(const SexedDecisionSeries& s, int row) {
    return s.global[row - 1].mean;
}

void valueOrNA(TextWriter& out, bool available, double value) {
    if (available)
        out.num(value);
    else
        out.text(NotAvailable);
}

// Indexed by table number: the first four follow the order of SexedClass, and the last, at
// SexedClassCount, is the global table.
const char* const ClassTitles[] = {
    "1 ) MC X FC\tpseudo-offspring from a (pseudo)collected male and a (pseudo)collected female",
    "2 ) MC X FU\tpseudo-offspring from a (pseudo)collected male and an uncollected female",
    "3 ) MU X FC\tpseudo-offspring from an uncollected male and a (pseudo)collected female",
    "4 ) MU X FU\tpseudo-offspring from an uncollected male and an uncollected female",
    "GLOBAL :\tall offspring",
};

// Writes one table of decision rows with their mean and deviation, then the score. A table number
// below SexedClassCount picks that class and SexedClassCount picks the global series. The last
// value gets no line end: the caller adds the spacing, which lets the final block close the file
// without one.
void writeClassBlock(TextWriter& out, int table, int count, bool available,
                     const SexedDecisionSeries& series) {
    out.text(ClassTitles[table]).endl();
    out.text("Number of pseudo-offspring generated per iteration : ").num(count).endl();
    out.text("Collected\tCollected").endl();
    out.text("Allocated\tCorrect\t   Average\t       SD").endl();
    const DecisionRowText* texts = decisionRowTexts(table);
    // decisionRowCount has to agree with the rows held by the series. One row more would read the
    // score, which sits in the next slot, as if it were a decision.
    for (int r = 0; r < decisionRowCount(table); ++r) {
        // The allocated label may be null, and then only its column is left blank; the tab that
        // follows keeps the other columns in place.
        if (texts[r].allocated) out.text(texts[r].allocated);
        // The first row of the MC X FC table has its own wording for the correct column; all other
        // rows take theirs from the shared texts.
        out.tab().text(table == 0 && r == 0 ? "male,female" : texts[r].correct).tab();
        const auto& s = table < SexedClassCount ? series.row(table, r) : series.global[r];
        valueOrNA(out, available, s.mean);
        out.tab();
        valueOrNA(out, available, s.sd);
        out.endl();
    }
    out.endl();
    const auto& score = table < SexedClassCount ? series.score(table) : series.global[GlobalDecisionRows];
    out.text("Frequency correct :").tab(2);
    valueOrNA(out, available, score.mean);
    out.tab();
    valueOrNA(out, available, score.sd);
}

}  // namespace

void writeSummaryResults(TextWriter& out, const SexedDecisionSeries& s, const SexedCorrectnessEstimates& e,
                         const SexedRunFacts& facts) {
    // These four lines split the nine global rows without overlap (1 to 4, 5 and 6, 7 and 8, 9),
    // so they add up to 1 whenever the row frequencies do.
    out.text("AVERAGE FREQUENCIES OF TYPES OF ALLOCATIONS :").endl();
    out.text("two collected parents :").tab(4).num(g(s, 1) + g(s, 2) + g(s, 3) + g(s, 4)).endl();
    out.text("one collected male parent and one uncollected (UC) :").tab(4).num(g(s, 5) + g(s, 6)).endl();
    out.text("one collected female parent and one uncollected (UC) :").tab(4).num(g(s, 7) + g(s, 8)).endl();
    out.text("two uncollected (UC) parents :").tab(4).num(g(s, 9)).endl(2);
    out.text("AVERAGE PROPORTION OF ALLOCATIONS :").endl();
    out.text("to a male collected parent   :").tab(4).num(g(s, 5) + g(s, 6)).endl();
    out.text("to a female collected parent   :").tab(4).num(g(s, 7) + g(s, 8)).endl(2);
    out.text("ESTIMATED CORRECTNESS PROBABILITIES :").endl();
    out.text("estimated probability that any allocation is correct :").tab(6).num(g(s, 10)).endl();
    out.text("estimated probability that an allocation to a collected male parent is correct :")
        .tab(6)
        .num(e.maleProbability())
        .endl();
    out.text("estimated probability that an allocation to a collected female parent is correct :")
        .tab(6)
        .num(e.femaleProbability())
        .endl();
    out.text("estimated probability that an allocation to an uncollected parent (UC) is correct :")
        .tab(6)
        .num(e.nonAllocationProbability())
        .endl(3);
    out.text("DISTRIBUTION OF CORRECT ALLOCATION FREQUENCIES ACCORDING TO PARENTAL ORIGIN :").endl();
    out.text("Correct :\t--->  correct allocation to a (pseudo)collected parent").endl();
    out.text("\t--->  non-allocation (UC) when parent is indeed uncollected").endl(2);
    out.text("Iteration # :\t\t   MC X FC\t   MC X FU\t   MU X FC\t   MU X FU\t   GLOBAL").endl(2);
    const SexedDecisionSeries::Series& g10 = s.global[GlobalDecisionRows];
    // The iteration count comes from the first global series. Indexing the class scores with it
    // holds because store appends to every class score and every global series in the same call.
    for (int i = 0; i < s.iterations(); ++i) {
        out.num(i + 1).tab(2);
        for (int k = 0; k < SexedClassCount; ++k) {
            // Availability depends on the class count and not on the value, so a real score of 0
            // in a class that has offspring is still printed as a number.
            valueOrNA(out, facts.classCounts[k] != 0, s.score(k).values[i]);
            out.tab();
        }
        out.num(g10.values[i]).endl();
    }
    out.endl();
    // Two passes over the same columns: the first prints the means, the second the deviations,
    // under the per-iteration lines they sum up.
    for (int line = 0; line < 2; ++line) {
        out.text(line == 0 ? "Average" : "SD").tab(2);
        for (int k = 0; k < SexedClassCount; ++k) {
            valueOrNA(out, facts.classCounts[k] != 0, line == 0 ? s.score(k).mean : s.score(k).sd);
            out.tab();
        }
        out.num(line == 0 ? g10.mean : g10.sd).endl();
    }
    out.endl(2);
    out.text("STATISTICS OVER ALL ITERATIONS :").endl();
    out.text("Correct :\tcorrect allocation of a (pseudo)parent or non-allocation of an uncollected parent.")
        .endl();
    out.text("Average :\taverage frequency taken over all iterations.").endl();
    out.text("SD :\tstandard deviation of frequencies taken over all iterations.").endl();
    out.text("Allocation :\tallocation to a collected parent.").endl(2);
    for (int k = 0; k < SexedClassCount; ++k) {
        writeClassBlock(out, k, facts.classCounts[k], facts.classCounts[k] != 0, s);
        out.endl(3);
    }
    // The global block is always treated as available and gets no line ends after it, unlike the
    // class blocks above.
    writeClassBlock(out, SexedClassCount, facts.produced(), true, s);
}

// Lists all loci of the data, in use or not, since the subsets are drawn from the whole list.
void writeSubsetsSummaryLoci(TextWriter& out, const ParentageData& data, bool minimal) {
    out.text("Choice of loci :\t\t")
        .text(minimal ? "Combinations of the following loci :" : "All combinations among the following :")
        .endl(2);
    for (int l = 0; l < data.locusCount; ++l) out.tab(2).text(data.locusNames[l]).tab().endl();
    out.endl();
}

void writeSubsetsSummaryDefinitions(TextWriter& out, bool minimal, double criterion) {
    out.text("DEFINITIONS :").endl(2);
    out.text(
           "Correct :\tcorrect allocation to a (pseudo)parent or non-allocation when true parent is "
           "uncollected.")
        .endl(2);
    out.text("Number of collected parents allocated :").endl();
    out.text("\t2 collect :\toffspring allocated to a (pseudo)collected male and a (pseudo)collected female.")
        .endl();
    out.text("\tM collect :\toffspring allocated to a (pseudo)collected male and an uncollected female.")
        .endl();
    out.text("\tF collect :\toffspring allocated to an uncollected male and a (pseudo)collected female.")
        .endl();
    out.text("\t2 uncollect :\toffspring allocated to an uncollected male and an uncollected female.").endl();
    out.text("Correctness of allocations :").endl();
    out.text("\tall :\tgiven an allocation to a (pseudo)collected male or female parent or a non-allocation.")
        .endl();
    out.text("\tmale :\tgiven an allocation to a (pseudo)collected male parent.").endl();
    out.text("\tfemale :\tgiven an allocation to a (pseudo)collected female parent.").endl();
    out.text("\tuncoll :\tgiven a non-allocation .").endl(2);
    // The criterion has a meaning only when the run looks for the smallest sufficient subset, so a
    // run over all subsets leaves this part out.
    if (minimal) {
        out.text("Success criteria :\t\t\tRate of correctness over all allocation decisions").endl();
        out.text("\t\t\t(to collected and to uncollected)").endl(2);
        out.text("Success criteria = ").num(criterion).endl(3);
    }
    out.text("AVERAGE RESULTS OVER ALL ITERATIONS AND OFFSPRING :").endl(2);
}

void writeSubsetsSummarySizeBanner(TextWriter& out, int k) {
    out.text("**********************  ").num(k).text(" loci  **********************").endl();
}

void writeSubsetsSummaryChoiceLine(TextWriter& out, const ParentageData& data) {
    out.text("Choice of loci : ");
    writeUsedLociNames(out, data);
    out.endl();
}

void writeSubsetsSummaryRows(TextWriter& out, const SexedDecisionSeries& s,
                             const SexedCorrectnessEstimates& e) {
    out.text("\tNumber of collected parents allocated\t\t\t\t\tCorrectness of allocation").endl();
    out.text("\t2 collect\tM coll\tF coll\t2 uncoll\t\tall\tmale\tfemale\tuncoll").endl();
    out.text("Mean").tab().num(g(s, 1) + g(s, 2) + g(s, 3) + g(s, 4)).tab().num(g(s, 5) + g(s, 6));
    // The double tab matches the empty column in the heading between "2 uncoll" and "all".
    out.tab().num(g(s, 7) + g(s, 8)).tab().num(g(s, 9)).tab(2).num(g(s, 10));
    out.tab()
        .num(e.maleProbability())
        .tab()
        .num(e.femaleProbability())
        .tab()
        .num(e.nonAllocationProbability());
    out.endl();
}

// Makes no comparison itself: the caller decides that the criterion was met, and k is the subset
// size it reports.
void writeSubsetsSuccessLine(TextWriter& out, double criterion, int k) {
    out.text("Your success criteria ( ")
        .num(criterion)
        .text(" ) has been reached with ")
        .num(k)
        .text(" loci.")
        .endl();
}

}  // namespace kivra
