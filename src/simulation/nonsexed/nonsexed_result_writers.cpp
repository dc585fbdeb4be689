#include "simulation/nonsexed/nonsexed_result_writers.h"

#include "alleles/unit_distance.h"
#include "simulation/nonsexed/nonsexed_text_parts.h"

namespace kivra {
using namespace nonsexed_text;

void writeChoiceOfLociLine(TextWriter& out, const std::vector<UsedLocus>& loci) {
    out.text("Choice of loci:").tab(2);
    for (const UsedLocus& l : loci) out.text(l.name).text("  ");
    out.endl();
}

void writeGlobalResultsHeader(TextWriter& out, const NonSexedRunFacts& facts,
                              const std::vector<UsedLocus>& loci) {
    const NonSexedSimulationSettings& s = facts.s();
    out.text(titled(facts, "GLOBAL RESULTS AFTER WEIGHING OF 3 PARTIAL RESULTS")).endl(2);
    labelled(out, "Collected or pseudo-collected parents:", facts.collectedParentsFile);
    if (!s.parental)
        labelled(out, "File used to generate pseudo-collected parents :", s.pseudoCollectedSampleFile);
    if (facts.hasUncollected())
        labelled(out, "File used to generate uncollected parents :", s.uncollectedSampleFile);
    labelled(out, "Names of loci file :", s.lociFile);
    out.endl();
    out.text("Number of pseudo-offspring generated at each iteration :").tab(5).num(s.offspringCount).endl();
    labelled(out, "Proportion of collected or pseudo-collected parents :", facts.p, 5);
    out.endl();
    writeChoiceOfLociLine(out, loci);
    out.endl();
    out.text("Error model :").tab(2);
    writeErrorModelValues(out, s);
    out.tab().endl(2);
    out.text("Iteration").tab();
    writeOutcomeHeadings(out);
    out.tab(2).text("Corr_2_par/all_assigned").tab().text("Corr_1_par/all_assigned").tab();
    out.text("Corr_0_par/all_assigned").endl();
}

void writeGlobalResultsIteration(TextWriter& out, int iteration, const GlobalPairOutcomes& values) {
    out.num(iteration).tab();
    writeGlobalValues(out, values);
    out.endl();
}

void writeGlobalResultsEnd(TextWriter& out, const PairSummary& summary) {
    out.tab();
    writeOutcomeHeadings(out);
    out.tab().text("--->").tab().text("Corr_2_par/all assigned").tab().text("Corr_1_par/all assigned").tab();
    out.text("Corr_0_par/all assigned").endl();
    out.text("mean").tab();
    writeGlobalValues(out, summary.globalMean);
    out.endl().text("std deviation").tab();
    writeGlobalValues(out, summary.globalSd);
    out.endl();
}

void writePartialResultsHeader(TextWriter& out, const NonSexedRunFacts& facts, OriginClass c) {
    const char* titles[] = {"TWO COLLECTED OR PSEUDO-COLLECTED PARENTS",
                            "ONE COLLECTED OR PSEUDO-COLLECTED PARENT",
                            "ZERO COLLECTED OR PSEUDO-COLLECTED PARENT"};
    out.text(titled(facts, titles[static_cast<int>(c)])).endl(2);
    out.text("iteration").tab().text("corr_2_par").tab().text("corr_1_par").tab().text("corr_0_par").tab();
    out.text("ambiguous").tab().text("nulls").endl();
}

void writePartialResultsIteration(TextWriter& out, int iteration, OriginClass c, const PairOutcomes& values) {
    out.num(iteration).tab();
    writeClassValues(out, c, values);
    out.endl();
}

void writePartialResultsEnd(TextWriter& out, OriginClass c, const PairSummary& summary) {
    const int k = static_cast<int>(c);
    out.tab();
    writeOutcomeHeadings(out);
    out.endl().text("mean").tab();
    writeClassValues(out, c, summary.classMean[k]);
    out.endl().text("std deviation").tab();
    writeClassValues(out, c, summary.classSd[k]);
    out.endl();
}

void writeDetailedSummaryHeader(TextWriter& out, const NonSexedRunFacts& facts,
                                const std::vector<UsedLocus>& loci) {
    const NonSexedSimulationSettings& s = facts.s();
    const bool nu = facts.hasUncollected();
    if (facts.lastCombinationOnly) out.text(LastCombinationOnly).endl();
    out.text("PARAMETERS").endl();
    out.text(s.parental ? "Type of simulations : non-sexed parental"
                        : "Type of simulations : non-sexed preparental");
    out.endl(2);
    labelled(out, "Collected parents file :", noneIfEmpty(s.parental, s.parentsFile));
    labelled(out, "Sample file to generate pseudo-collected parents :",
             noneIfEmpty(!s.parental, s.pseudoCollectedSampleFile));
    labelled(out, "Sample file to generate uncollected parents :", noneIfEmpty(nu, s.uncollectedSampleFile));
    if (s.parental)
        out.text("Size of collected parents group :").tab(4).num(facts.collectedCount).endl();
    else
        labelled(out, "Size of pseudo-collected parents group :", s.pseudoCollectedEstimate);
    labelled(out, "Size of uncollected parents group :", s.uncollectedEstimate);
    out.text("Number of iterations :").tab(4).num(s.iterations).endl();
    out.text("Number of pseudo-offspring generated at each iteration :")
        .tab(4)
        .num(facts.counts.total())
        .endl(2);
    out.text("Error model :").tab(2);
    writeErrorModelValues(out, s);
    out.endl().text("Name of loci file :").tab(2).text(s.lociFile).endl();
    writeLociWithPhrases(out, loci);

    const char* pseudo = s.parental ? "" : "pseudo-";
    out.text("DISTRIBUTION OF PSEUDO-OFFSPRING ACCORDING TO PARENTAL ORIGIN").endl();
    out.text("C X C :").tab().num(facts.counts.cc).tab();
    out.text(std::string("pseudo-offspring from two ") + pseudo + "collected parents").endl();
    out.text("C X U :").tab().num(facts.counts.cu).tab();
    out.text(std::string("pseudo-offspring from one ") + pseudo +
             "collected parent and one uncollected parent");
    out.endl()
        .text("U X U :")
        .tab()
        .num(facts.counts.uu)
        .tab()
        .text("pseudo-offspring from two uncollected parents");
    out.endl(2);
    out.text("CORRECTNESS STATISTICS PER ITERATION").endl();
    out.text("Correct :").tab(2).text("---> Parent or pseudo-parent allocated is correct").endl();
    out.tab(2).text("---> Non allocation of a parent corresponds to an uncollected parent").endl(2);
}

void writeDetailedSummaryIteration(TextWriter& out, int iteration, const ClassCounts& counts,
                                   const IterationValues& v) {
    out.text("Iteration n").num(iteration).endl();
    out.text("Parental origin")
        .tab(4)
        .text("Allocated to")
        .tab()
        .text("Result")
        .tab()
        .text("Frequency")
        .endl(2);

    // Seven cells per row: label, count, two empty cells, allocated label, correct label, value.
    auto rows = [&](const char* label, int count, const std::vector<DecisionRow>& layout, int countRow,
                    auto valueOf) {
        for (std::size_t r = 0; r < layout.size(); ++r) {
            if (r == 0) out.text(label);
            out.tab();
            if (static_cast<int>(r) == countRow) out.text("# of offspring =").num(count);
            out.tab(3);
            if (layout[r].firstOfGroup) out.text(collectedLabel(layout[r].allocated));
            out.tab().text(correctLabel(layout[r].correct)).tab();
            valueOf(static_cast<int>(r));
            out.endl();
        }
    };

    const char* labels[] = {"1) (pseudo)collected parent X (pseudo)collected parent",
                            "2) (pseudo)collected parent X uncollected parent",
                            "3) uncollected parent X uncollected parent"};
    const int countRows[] = {3, 2, 2};
    for (OriginClass c : AllClasses) {
        const int k = static_cast<int>(c);
        const int size = counts.of(c);
        const int first = firstCounter(c);
        auto value = [&](int counter) -> TextWriter& {
            return size != 0 ? out.num(v.counters[counter] / size) : out.text("0");
        };
        rows(labels[k], size, classRows(c), countRows[k], [&](int r) { value(first + r); });
        out.endl().text("Frequency of correct allocation or non allocation :").tab(4);
        value(correctnessCounter(c)).endl().tab(4);
        const std::vector<DecisionRow>& layout = classRows(c);
        for (std::size_t r = 0; r < layout.size(); ++r) {
            out.text(r == 0 ? "( " : "+ ").num(layout[r].correct).text("x");
            value(first + static_cast<int>(r));
        }
        out.text(")/2 =");
        value(correctnessCounter(c)).endl(3);
    }
    rows("GLOBAL : all offspring", counts.total(), globalRows(), 3, [&](int r) { out.num(v.table[r]); });
    out.endl().text("Frequency of correct allocation or non allocation :").tab(6).num(v.table[table::Global]);
    out.endl(4);
}

void writeServiceHeader(TextWriter& out, const AlleleTable& catalogue, const AlleleTable& ladder,
                        int locusCount) {
    auto block = [&](const char* title, const AlleleTable& rows) {
        out.text(title).endl(2);
        for (int l = 0; l < locusCount; ++l) {
            for (int size : rows[l]) out.num(size).tab();
            out.endl();
        }
    };
    block("Specimen_par_locus", catalogue);
    block("Specimen_par_locus_mat_trans", ladder);
}

SequenceRow sequenceRow(const DecisionSummary& s) {
    return {s.pairAllocations, s.oneCollected,     s.noneCollected,     s.collectedProportion,
            s.anyCorrect,      s.collectedCorrect, s.uncollectedCorrect};
}

void writeSequenceHeader(TextWriter& out, const NonSexedRunFacts& facts) {
    const NonSexedSimulationSettings& s = facts.s();
    out.text("NON-SEXED SIMULATION RESULTS FOR A CUMULATIVE SEQUENCE OF LOCI").endl(2);
    labelled(out, "Collected parents file :", noneIfEmpty(s.parental, s.parentsFile));
    labelled(out, "Sample file to generate pseudo-collected parents :",
             noneIfEmpty(!s.parental, s.pseudoCollectedSampleFile));
    labelled(out, "Sample file to generate uncollected parents :",
             noneIfEmpty(facts.hasUncollected(), s.uncollectedSampleFile));
    labelled(out, "Name of loci file :", s.lociFile);
    labelled(out, "Offspring file :", s.paths.pseudoOffspring);
    if (s.parental)
        out.text("Size of collected parents group :").tab(4).num(facts.collectedCount).endl();
    else
        labelled(out, "Size of pseudo-collected parents group :", s.pseudoCollectedEstimate);
    labelled(out, "Size of uncollected parents group :", s.uncollectedEstimate);
    out.text("Number of iterations :").tab(4).num(s.iterations).endl();
    out.text("Number of pseudo-offspring generated at each iteration :")
        .tab(4)
        .num(facts.counts.total())
        .endl(2);
    out.text("Maximum offset tolerance :").tab(2).num(s.maxOffsetTolerance).endl(2);
    out.text("Combinations of loci :").endl().text("#").endl();
}

void writeSequenceStep(TextWriter& out, int step, const std::vector<UsedLocus>& loci) {
    out.num(step).text("      ==>").tab();
    for (const UsedLocus& l : loci) out.text(l.name).tab();
    out.endl();
}

void writeSequenceTable(TextWriter& out, const std::vector<SequenceRow>& rows) {
    out.endl();
    out.tab().text("PROPORTIONS OF PAIR ALLOCATIONS").tab(4).text("PROPORTIONS OF SINGLE ALLOCATIONS").tab(4);
    out.text("ESTIMATED CORRECTNESS PROBABILITIES").endl();
    out.text("Combin #").tab().text("2 coll").tab().text("1 coll 1 uncoll").tab().text("2 uncoll").tab(2);
    out.text("collected").tab(4).text("any alloc").tab().text("to coll").tab().text("to uncoll").endl();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const SequenceRow& r = rows[k];
        out.num(static_cast<int>(k + 1)).text("      ==>").tab();
        out.num(r.pairAllocations).tab().num(r.oneCollected).tab().num(r.noneCollected).tab(2);
        out.num(r.collectedProportion).tab(4).num(r.anyCorrect).tab().num(r.collectedCorrect).tab();
        out.num(r.uncollectedCorrect).tab().endl();
    }
    out.endl(2);
}

}  // namespace kivra
