#include "allocation/result_writers.h"

#include "alleles/unit_distance.h"
#include "allocation/loci_choice.h"
#include "input/genotype_token.h"

namespace kivra {
namespace {

void writeGenotypeLine(TextWriter& out, const ParentageData& data, const Individual& record) {
    out.leftField(record.id, 12).tab();
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& c = record.genotypes[l];
        out.text(padAllele(c.allele1, data.alleleDigits))
            .text(padAllele(c.allele2, data.alleleDigits))
            .text(" ");
    }
    out.endl();
}

std::string phraseOf(const ParentageData& data, int l) {
    return unitDistancePhrase(data.unitDistances[l]);
}

const char* const Stars128 =
    "********************************************************************************************************"
    "************************";
const char* const Stars53 = "*****************************************************";

}  // namespace

double ClassCounts::collectedSpreadsheet() const {
    if (offspringCount == 0) return 0.0;
    return ((pairs2C / offspringCount) * 2 + pairsCUC / offspringCount) * 0.5;
}

double ClassCounts::collectedShortReport() const {
    if (offspringCount == 0) return 0.0;
    return (2 * pairs2C + pairsCUC) / (2.0 * offspringCount);
}

double ClassCounts::collectedMale() const {
    return share(pairsCMCF + pairsCMUCF);
}
double ClassCounts::collectedFemale() const {
    return share(pairsCMCF + pairsUCMCF);
}

void writeResultsHeading(TextWriter& out, const ParentageData& data, const RunSettings& s, bool last) {
    if (s.sexed) {
        out.text(last ? "RESULTS (for the last combination of loci)" : "RESULTS").endl();
        out.text("Collected male parents file:").text(s.maleParentsFile).endl();
        out.text("Collected female parents file:").text(s.femaleParentsFile).endl();
        out.text("Offspring file:").text(s.offspringFile).endl();
        out.text("Names of loci file: ").text(s.lociFile).endl(2);
        out.text("Choice of loci: ").tab();
        for (int l = 0; l < data.locusCount; ++l)
            if (data.locusUsed[l] == 1)
                out.text(data.locusNames[l]).tab().text(phraseOf(data, l)).endl().tab(3);
        out.endl();
        return;
    }
    if (last) {
        out.text("RESULTS (for the last combination of loci)").endl(2);
        out.text("Collected parents file : ").tab().text(s.parentsFile).endl();
        out.text("Offspring file : ").tab(2).text(s.offspringFile).endl();
        out.text("Names of loci file : ").tab(2).text(s.lociFile).endl(2);
    } else {
        out.text("RESULTS").endl(2);
        out.text("Collected parents file:").tab().text(s.parentsFile).endl();
        out.text("Offspring file:").tab(2).text(s.offspringFile).endl();
        out.text("Names of loci file: ").tab().text(s.lociFile).endl(2);
    }
    out.text("Error Model : ").tab().text("Uniform Error Distribution").endl();
    out.text("Error sum  =  ").num(0.02).endl(2);
    if (last)
        out.tab(3);
    else
        out.text("Choice of loci:   ").tab();
    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] == 1) out.text(data.locusNames[l]).text(phraseOf(data, l)).endl();
        out.tab(3);
    }
    out.endl(3);
}

void writeOffspringBlock(TextWriter& out, const ParentageData& data, const Individual& offspring) {
    out.text("Offspring ").endl();
    writeGenotypeLine(out, data, offspring);
    if (offspring.tooManyPairs == 1) {
        out.text("more than 5 potential pairs").endl();
    } else if (offspring.candidateCount == 0) {
        out.text("Parents").endl().text("none").endl();
    } else {
        for (int k = 0; k < offspring.candidateCount; k += 2) {
            out.text("Parents").endl();
            writeGenotypeLine(out, data, data.at(offspring.candidatePairs[k]));
            writeGenotypeLine(out, data, data.at(offspring.candidatePairs[k + 1]));
        }
    }
    out.text("*************************************").endl(2);
}

void writeSpreadsheetHeading(TextWriter& out, const ParentageData& data, const RunSettings& s, bool last) {
    const char* const suffix = last ? " (for the last combination of loci)" : "";
    if (s.sexed) {
        out.text("SEXED ALLOCATION RESULTS").text(suffix).endl(2);
        out.text("Collected male parents file:").tab(3).text(s.maleParentsFile).endl();
        out.text("Collected female parents file:").tab(3).text(s.femaleParentsFile).endl();
        out.text("Offspring file:").tab(3).text(s.offspringFile).endl();
        out.text("Names of loci file: ").tab(3).text(s.lociFile).endl(2);
        out.text("Maximal offset tolerance :            ").num(s.maxOffsetTolerance).endl(2);
        out.text("Choice of loci: ").tab(2);
    } else {
        out.text("NON-SEXED ALLOCATION RESULTS").text(suffix).endl(2);
        out.text("Collected parents file:").tab(2).text(s.parentsFile).endl();
        out.text("Offspring file:").tab(2).text(s.offspringFile).endl();
        out.text("Names of loci file: ").tab(2).text(s.lociFile).endl(2);
        if (last)
            out.text("Maximal offset tolerance :").tab(2);
        else
            out.text("Maximal offset tolerance :               ");
        out.num(s.maxOffsetTolerance).endl(2);
        out.text("Choice of loci :   ").tab(2);
    }
    for (int l = 0; l < data.locusCount; ++l)
        if (data.locusUsed[l] == 1) out.text(data.locusNames[l]).tab().text(phraseOf(data, l)).endl().tab(2);
    out.endl();
}

void writeSpreadsheetLegend(TextWriter& out, bool sexed) {
    if (sexed)
        out.text("UC : Parent does not belong to the set of collected parents").endl();
    else
        out.text("UC :").tab().text("Parent does not belong to the set of collected parents").endl();
    out.text("# Errors :").tab().text("Number of loci for which genotype error(s) not exceeding the").endl();
    out.tab().text("maximum offset tolerance had to be assumed to allocate offspring.").endl();
    if (sexed) {
        out.text("Indices :")
            .tab()
            .text("[N1,N2] N1, N2 refer to rank of male, female parent in parental file.");
        out.endl(3);
        out.text("OFFSPRING").tab().text("MALE").tab().text("FEMALE");
    } else {
        out.text("Indices :").tab().text("[N1,N2] N1, N2 refer to rank of parent in parental file.").endl(3);
        out.text("OFFSPRING").tab().text("PARENT 1").tab().text("PARENT 2");
    }
    out.tab().text("INDICES").tab().text("# Errors").endl(2);
}

void writeOffspringRow(TextWriter& out, const ParentageData& data, const Individual& o,
                       const PairEvaluation& e, int rank1, int rank2, bool sexed) {
    auto idOf = [&](int k) -> const std::string& { return data.at(o.candidatePairs[k]).id; };
    auto both = [&](const std::string& a, const std::string& b) { out.text(a).tab().text(b).tab(); };
    out.text(o.id).tab();
    const bool none = o.candidateCount == 0;
    const bool ex1 = !none && e.exceeded1;
    const bool ex2 = !none && e.exceeded2;
    if (none || (ex1 && ex2)) {
        both("UC", "UC");
        out.text("[--,--]").tab().text("[--,--]");
    } else if (!ex1 && !ex2) {
        both(idOf(0), idOf(1));
        out.text("[").num(rank1).text(",").num(rank2).text("]").tab();
        out.text("[").num(e.errors1).text(",").num(e.errors2).text("]");
    } else if (ex2) {  // parent 2 (sexed: the female) is uncollected
        both(idOf(0), "UC");
        out.text("[").num(rank1).text(",--]").tab().text("[").num(e.errors1).text(",--]");
    } else if (sexed) {  // the male is uncollected
        both("UC", idOf(1));
        out.text("[--,").num(rank2).text("]").tab().text("[--,").num(e.errors2).text("]");
    } else {  // parent 1 is uncollected: the collected parent goes in the first column
        both(idOf(1), "UC");
        out.text("[").num(rank2).text(",--]").tab().text("[").num(e.errors2).text(",--]");
    }
    out.endl();
}

void writeProportions(TextWriter& out, const ClassCounts& c, bool sexed) {
    out.endl();
    if (sexed) {
        out.text("SINGLE ALLOCATION PROPORTIONS").endl();
        out.text("Coll Male :")
            .tab()
            .text("proportion of the allocations to a male collected parent (as opposed to male uncollected)")
            .endl();
        out.text("Coll Fem  :")
            .tab()
            .text(
                "proportion of the allocations to a female collected parent (as opposed to female "
                "uncollected)")
            .endl();
        out.text("Coll Male :").tab().num(c.collectedMale()).endl();
        out.text("Coll Fem  :").tab().num(c.collectedFemale()).endl(2);
        out.text("Proportions of allocations classified on a parental pair basis").endl();
        out.text("CM + CF :").tab().text("collected male + collected female").endl();
        out.text("CM + UCF :").tab().text("collected male + uncollected female").endl();
        out.text("UCM + CF :").tab().text("uncollected male + collected female").endl();
        out.text("UCM + UCF :").tab().text("uncollected male + uncollected female").endl();
        out.text("CM + CF").tab().num(c.share(c.pairsCMCF)).endl();
        out.text("CM + UCF").tab().num(c.share(c.pairsCMUCF)).endl();
        out.text("UCM + CF").tab().num(c.share(c.pairsUCMCF)).endl();
        out.text("UCM + UCF").tab().num(c.share(c.pairsUCMUCF)).endl(3);
        return;
    }
    out.text("SINGLE ALLOCATION PROPORTION").endl();
    out.text("Collected :")
        .tab()
        .text("proportion of the allocations to a collected parent (as opposed to uncollected parent)")
        .endl();
    out.text("On a single basis the total number of allocations  =  2 X the number of offspring").endl();
    out.text("Collected").tab().num(c.collectedSpreadsheet()).endl(2);
    out.text("Proportions of allocations classified on a parental pair basis").endl();
    out.text("On a pair basis the total number of allocations  =  the number of offspring").endl();
    out.text("2 C :").tab().text("one collected + one collected").endl();
    out.text("C + UC :").tab().text("one collected + one uncollected").endl();
    out.text("2 UC :").tab().text("one uncollected + one uncollected").endl();
    out.text("2 C").tab().num(c.share(c.pairs2C)).endl();
    out.text("C + UC").tab().num(c.share(c.pairsCUC)).endl();
    out.text("2 UC").tab().num(c.share(c.pairs2UC)).endl(3);
}

void writeSequenceHeading(TextWriter& out, const RunSettings& s) {
    if (s.sexed) {
        out.text("SEXED ALLOCATION RESULTS FOR A CUMULATIVE SEQUENCE OF LOCI").endl(2);
        out.text("Collected male parents file :").tab(3).text(s.maleParentsFile).endl();
        out.text("Collected female parents file :").tab(3).text(s.femaleParentsFile).endl();
        out.text("Offspring file :").tab(3).text(s.offspringFile).endl();
        out.text("Name of loci file :").tab(3).text(s.lociFile).endl(2);
        out.text("Maximal offset tolerance = ").num(s.maxOffsetTolerance).endl(2);
    } else {
        out.text("NON-SEXED ALLOCATION RESULTS FOR A CUMULATIVE SEQUENCE OF LOCI").endl(2);
        out.text("Collected parents file :").tab(2).text(s.parentsFile).endl();
        out.text("Offspring file :").tab(2).text(s.offspringFile).endl();
        out.text("Name of loci file :").tab(2).text(s.lociFile).endl(2);
        out.text("Maximal offset tolerance : ").num(s.maxOffsetTolerance).endl(2);
    }
    out.text("Combinations of loci :").endl();
    out.text("#").endl();
}

void writeCombinationLine(TextWriter& out, const ParentageData& data, const std::array<int, MaxLoci>& indices,
                          int combination) {
    out.num(combination).text("     ==>  ").tab();
    for (int l : sequenceStepOrder(data.locusCount, indices, combination)) out.text(data.locusNames[l]).tab();
    out.endl();
}

namespace {

void writeCombinationNumbers(TextWriter& out, int n) {
    out.text("Combin #").tab();
    for (int c = 1; c <= n; ++c) out.num(c).tab();
    out.endl();
}

void writeSexedShortReport(TextWriter& out, const std::vector<ClassCounts>& combinations) {
    const int n = static_cast<int>(combinations.size());
    out.text("Coll Male:")
        .tab()
        .text("proportion of the allocations to a male collected parent (as opposed to male uncollected)")
        .endl();
    out.text("Coll Fem:")
        .tab()
        .text(
            "proportion of the allocations to a female collected parent (as opposed to female "
            "uncollected)")
        .endl();
    writeCombinationNumbers(out, n);
    out.text("Coll Male").tab();
    for (const auto& c : combinations) out.num(c.collectedMale()).tab();
    out.endl();
    out.text("Coll Fem").tab();
    for (const auto& c : combinations) out.num(c.collectedFemale()).tab();
    out.endl();
    out.text(Stars128).endl(2);
    out.text("Proportions of allocations classified on a parental pair basis").endl();
    out.text("CM + CF").tab().text("collected male + collected female").endl();
    out.text("CM + UCF").tab().text("collected male + uncollected female").endl();
    out.text("UCM+CF").tab().text("uncollected male + collected female").endl();
    out.text("UCM+UCF").tab().text("uncollected male + uncollected female").endl();
    out.text("Combin #").tab().text("CM + CF").tab().text("CM + UCF").tab().text("UCM + CF").tab();
    out.text("UCM + UCF").endl();
    for (int c = 1; c <= n; ++c) {
        const ClassCounts& k = combinations[c - 1];
        out.num(c).text("     ==>").tab();
        out.num(k.share(k.pairsCMCF)).tab().num(k.share(k.pairsCMUCF)).tab();
        out.num(k.share(k.pairsUCMCF)).tab().num(k.share(k.pairsUCMUCF)).tab().endl();
    }
}

void writeNonSexedShortReport(TextWriter& out, const std::vector<ClassCounts>& combinations) {
    const int n = static_cast<int>(combinations.size());
    out.text("Collected :")
        .tab()
        .text("proportion of the allocations to a collected parent (as opposed to uncollected parent)")
        .endl();
    out.text("On a single basis the total number of allocations  = 2 X the number of offspring").endl();
    writeCombinationNumbers(out, n);
    out.text("Collected").tab();
    for (const auto& c : combinations) out.num(c.collectedShortReport()).tab();
    out.endl();
    out.text(Stars128).endl(2);
    out.text("Proportions of allocations classified on a parental pair basis").endl();
    out.text("On a pair basis the total number of allocations = the number of offspring").endl();
    out.text("2 C :").tab().text("one collected + one collected").endl();
    out.text("C + UC :").tab().text("one collected + one uncollected").endl();
    out.text("2 UC :").tab().text("one uncollected + one uncollected").endl();
    out.text("Combin #").tab().text("2 C").tab().text("C + UC").tab().text("2 UC").endl();
    for (int c = 1; c <= n; ++c) {
        const ClassCounts& k = combinations[c - 1];
        out.num(c).text("     ==>").tab();
        out.num(k.share(k.pairs2C))
            .tab()
            .num(k.share(k.pairsCUC))
            .tab()
            .num(k.share(k.pairs2UC))
            .tab()
            .endl();
    }
}

}  // namespace

void writeShortReport(TextWriter& out, const std::vector<ClassCounts>& combinations, bool sexed) {
    out.endl(2).text(Stars128).endl();
    out.text("SHORT REPORT ON SINGLE ALLOCATION PROPORTIONS").endl();
    if (sexed)
        writeSexedShortReport(out, combinations);
    else
        writeNonSexedShortReport(out, combinations);
    out.endl(3);
}

void writeCombinationLoci(TextWriter& out, const ParentageData& data) {
    out.text(Stars53).endl();
    for (int l = 0; l < data.locusCount; ++l)
        if (data.locusUsed[l] == 1) out.text(data.locusNames[l]).tab().text(phraseOf(data, l)).endl();
    out.text(Stars53).endl();
}

}  // namespace kivra
