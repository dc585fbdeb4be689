#include "simulation/nonsexed/nonsexed_subset_writers.h"

namespace kivra {
namespace {

void labelled(TextWriter& out, const char* label, const std::string& value) {
    out.text(label).tab(4).text(value).endl();
}

}  // namespace

void writeSubsetGlobalHeader(TextWriter& out, const NonSexedRunFacts& facts) {
    const NonSexedSimulationSettings& s = facts.s();
    if (!s.parental)
        out.text("Allelic frequencies representative sample file used to generate pseudo-collected parents: ")
            .text(s.pseudoCollectedSampleFile)
            .endl();
    out.text("Allelic frequencies representative sample files used to generate uncollected parents ")
        .text(s.uncollectedSampleFile)
        .endl();
    out.text("Number of pseudo-offspring generated at each iteration:").num(s.offspringCount).endl();
    out.text("Global level of transmission error at pseudo-offspring production:").num(s.pFocal).endl();
    out.text("Names of loci file:").text(s.lociFile).endl();
    out.text("GLOBAL RESULTS (AFTER WEIGHING OF 3 PARTIAL RESULTS)").endl();
    out.text("collected or pseudo-collected parents:").text(facts.collectedParentsFile).endl();
}

namespace {

// The parameters of the run and its loci.
void writeSubsetSummaryParameters(TextWriter& out, const NonSexedRunFacts& facts) {
    const NonSexedSimulationSettings& s = facts.s();
    const bool nu = facts.hasUncollected();
    out.text("PARAMETERS").endl();
    out.text(s.parental ? "Type of simulations : non-sexed parental"
                        : "Type of simulation : non-sexed preparental");
    out.endl(2);
    labelled(out, "Collected parents file :", s.parental ? s.parentsFile : "None");
    labelled(out, "Sample file to generate pseudo-collected parents :",
             s.parental ? "None" : s.pseudoCollectedSampleFile);
    labelled(out, "Sample file to generate uncollected parents :", nu ? s.uncollectedSampleFile : "None");
    labelled(out, "Name of loci file", s.lociFile);
    if (s.parental)
        out.text("Size of collected parental group :").tab(4).num(facts.collectedCount).endl();
    else
        out.text("Size of pseudo-collected parental sample :").tab(4).num(s.pseudoCollectedEstimate).endl();
    out.text("Size of uncollected parents :").tab(4).num(s.uncollectedEstimate).endl();
    out.text("Number of iterations :").tab(4).num(s.iterations).endl();
    out.text("Number of offspring generated at each iteration :").tab(4).num(facts.counts.total()).endl(2);
    out.text("Error model").tab(2).num(s.pMinus2).tab().num(s.pMinus1).tab().num(s.pFocal).tab();
    out.num(s.pPlus1).tab().num(s.pPlus2).endl();
    out.text("Maximum offset tolerance :").tab(2).num(s.maxOffsetTolerance).endl(2);

    out.text("Choice of loci :").tab(2);
    out.text(s.strategy == LociStrategy::MinimalSubsets ? "Combinations of the following loci :"
                                                        : "All combinations among the following :");
    out.endl(2);
    for (const std::string& name : s.locusNames) out.tab(2).text(name).tab().endl();
    out.endl();
}

// The classes of the pseudo-offspring by the parents' origin.
void writeSubsetSummaryClasses(TextWriter& out, const ClassCounts& counts) {
    out.text("DISTRIBUTIONS OF PSEUDO-OFFSPRING ACCORDING TO PARENTAL ORIGIN :").endl();
    out.text("C X C :")
        .tab()
        .num(counts.cc)
        .tab()
        .text("pseudo-offspring from two collected parents.")
        .endl();
    out.text("C X U :").tab().num(counts.cu).tab();
    out.text("pseudo-offspring from one collected parent and one uncollected parent.").endl();
    out.text("U X U :").tab().num(counts.uu).tab().text("pseudo-offspring from two uncollected parents.");
    out.endl(3);
}

// The definitions of the figures, the success criterion of minimal subsets.
void writeSubsetSummaryDefinitions(TextWriter& out, const NonSexedSimulationSettings& s) {
    out.text("DEFINITIONS :").endl(2);
    out.text("Correct :").tab().text("correct allocation to a (pseudo)parent or non-").endl();
    out.tab().text("allocation when true parent is uncollected.").endl(2);
    out.text("Number of collected parents allocated :")
        .tab()
        .text("given an offspring allocation may be to")
        .endl();
    out.tab().text("2, 1, or no collected parents.").endl();
    out.text("Correctness of allocations :").endl();
    out.tab()
        .text("all :")
        .tab()
        .text("given an allocation to a collected parent or a non-allocation.")
        .endl();
    out.tab().text("collected :").tab().text("given an allocation to a collected parent.").endl();
    out.tab().text("uncollected :").tab().text("given an non-allocation.").endl(2);
    if (s.strategy == LociStrategy::MinimalSubsets) {
        out.text("Success criteria :")
            .tab(3)
            .text("Rate of correctness over all allocation decisions")
            .endl();
        out.tab(3).text("(to collected and to uncollected)").endl(2);
        out.text("Success criteria =").num(s.criterion).endl(3);
    }
    out.text("AVERAGE RESULTS OVER ALL ITERATIONS AND OFFSPRING :").endl(2);
}

}  // namespace

void writeSubsetSummaryHeader(TextWriter& out, const NonSexedRunFacts& facts) {
    writeSubsetSummaryParameters(out, facts);
    writeSubsetSummaryClasses(out, facts.counts);
    writeSubsetSummaryDefinitions(out, facts.s());
}

void writeSizeBanner(TextWriter& out, BannerFile file, int size) {
    if (file == BannerFile::Summary) {
        out.repeat('*', 27).num(size).text("loci").repeat('*', 27);
    } else {
        out.repeat('*', file == BannerFile::Matrices ? 18 : 17).num(size).text("loci").repeat('*', 22);
    }
    out.endl(2);
}

void writeSummaryChoiceOfLoci(TextWriter& out, const std::vector<UsedLocus>& loci) {
    out.text("Choice of loci :").tab(2);
    for (const UsedLocus& l : loci) out.text(l.name).text("  ");
    out.endl();
}

void writeSubsetSummaryRows(TextWriter& out, const DecisionSummary& s) {
    out.tab().text("Number of collected parents allocated").tab(4).text("Correctness of allocations").endl();
    out.tab().text("2 collect").tab().text("1 collect").tab().text("0 collect").tab(2).text("all").tab();
    out.text("collected").tab().text("uncollected").endl();
    out.text("Mean").tab().num(s.pairAllocations).tab().num(s.oneCollected).tab().num(s.noneCollected).tab(2);
    out.num(s.anyCorrect).tab().num(s.collectedCorrect).tab().num(s.uncollectedCorrect).endl(2);
}

void writeSuccessLine(TextWriter& out, double criterion, int size) {
    out.text("Your success criteria (")
        .num(criterion)
        .text(") has been reached with")
        .num(size)
        .text("loci.");
    out.endl();
}

}  // namespace kivra
