#include "simulation/nonsexed/nonsexed_text_parts.h"

#include "alleles/unit_distance.h"

namespace kivra::nonsexed_text {

std::string titled(const NonSexedRunFacts& facts, const std::string& title) {
    return facts.lastCombinationOnly ? title + " " + LastCombinationOnly : title;
}

const char* noneIfEmpty(bool used, const std::string& value) {
    return used ? value.c_str() : "None";
}

void labelled(TextWriter& out, const char* label, const std::string& value, int tabs) {
    out.text(label).tab(tabs).text(value).endl();
}

void labelled(TextWriter& out, const char* label, double value, int tabs) {
    out.text(label).tab(tabs).num(value).endl();
}

void writeErrorModelValues(TextWriter& out, const NonSexedSimulationSettings& s) {
    out.num(s.pMinus2).tab().num(s.pMinus1).tab().num(s.pFocal).tab().num(s.pPlus1).tab().num(s.pPlus2);
}

// "Choice of loci :" with each locus's unit-distance phrase, one locus per line; every line after a
// phrase starts with two tabs, so the block ends with a line of the two tabs alone, then an empty line.
void writeLociWithPhrases(TextWriter& out, const std::vector<UsedLocus>& loci) {
    out.text("Choice of loci :").tab(2);
    for (const UsedLocus& locus : loci)
        out.text(locus.name).tab().text(unitDistancePhrase(locus.unitDistance)).endl().tab(2);
    out.endl(2);
}

void writeOutcomeHeadings(TextWriter& out) {
    out.text("Corr_2_par").tab().text("Corr_1_par").tab().text("Corr_0_par").tab().text("Ambiguous").tab();
    out.text("Nulls");
}

void writeGlobalValues(TextWriter& out, const GlobalPairOutcomes& g) {
    out.num(g.corr2).tab().num(g.corr1).tab().num(g.corr0).tab().num(g.ambiguous).tab().num(g.nulls);
    out.tab().text("--->").tab().num(g.corr2Ratio).tab().num(g.corr1Ratio).tab().num(g.corr0Ratio);
}

// The class's five pair outcomes; the ones the class cannot have are written as 0.
void writeClassValues(TextWriter& out, OriginClass c, const PairOutcomes& v) {
    auto cell = [&](bool possible, double value) -> TextWriter& {
        return possible ? out.num(value) : out.text("0");
    };
    cell(c == OriginClass::CxC, v.corr2).tab();
    cell(c != OriginClass::UxU, v.corr1).tab();
    out.num(v.corr0).tab().num(v.ambiguous).tab().num(v.nulls);
}

const char* countLabel(int k, const char* suffix0, const char* suffix1, const char* suffix2) {
    return k == 2 ? suffix2 : k == 1 ? suffix1 : suffix0;
}

const char* allocatedLabel(int k) {
    return countLabel(k, "0 allocated", "1 allocated", "2 allocated");
}
const char* collectedLabel(int k) {
    return countLabel(k, "0 collected", "1 collected", "2 collected");
}
const char* correctLabel(int k) {
    return countLabel(k, "0 correct", "1 correct", "2 correct");
}

// Rows of the decision counters of each class, in counter order.
const std::vector<DecisionRow>& classRows(OriginClass c) {
    static const std::vector<DecisionRow> cc = {{2, 2, true}, {2, 1, false}, {2, 0, false},
                                                {1, 1, true}, {1, 0, false}, {0, 0, true}};
    static const std::vector<DecisionRow> cu = {
        {2, 1, true}, {2, 0, false}, {1, 2, true}, {1, 1, false}, {0, 1, true}};
    static const std::vector<DecisionRow> uu = {{2, 0, true}, {1, 1, true}, {0, 2, true}};
    return c == OriginClass::CxC ? cc : c == OriginClass::CxU ? cu : uu;
}

const std::vector<DecisionRow>& globalRows() {
    static const std::vector<DecisionRow> rows = {{2, 2, true}, {2, 1, false}, {2, 0, false},
                                                  {1, 2, true}, {1, 1, false}, {1, 0, false},
                                                  {0, 2, true}, {0, 1, false}, {0, 0, false}};
    return rows;
}

int firstCounter(OriginClass c) {
    return c == OriginClass::CxC ? decision::C0 : c == OriginClass::CxU ? decision::D0 : decision::E0;
}

int correctnessCounter(OriginClass c) {
    return c == OriginClass::CxC ? decision::C6 : c == OriginClass::CxU ? decision::D5 : decision::E3;
}

}  // namespace kivra::nonsexed_text
