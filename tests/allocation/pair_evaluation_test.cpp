#include "allocation/pair_evaluation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kivra {
namespace {

// Genotypes are written as two three-digit alleles: 100104 is 100/104, 98102 is 98/102, 0 is 0/0.
std::unique_ptr<Individual> individual(const std::string& id, const std::vector<int>& tokens) {
    auto ind = std::make_unique<Individual>();
    ind->id = id;
    for (int token : tokens) {
        GenotypeCell cell;
        cell.allele1 = token / 1000;
        cell.allele2 = token % 1000;
        ind->genotypes.push_back(cell);
    }
    return ind;
}

// Parent 1 in slot 0, parent 2 in slot 1, the offspring in slot 2 with the pair (0, 1) unless
// it has none. Unit distances are given per locus, as stored.
struct Trio {
    std::unique_ptr<ParentageData> data = std::make_unique<ParentageData>();
    Individual& offspring() { return data->at(2); }
};

Trio makeTrio(const std::vector<int>& parent1, const std::vector<int>& parent2,
              const std::vector<int>& offspring, const std::vector<int>& unitDistances, bool hasPair = true) {
    Trio t;
    t.data->locusCount = static_cast<int>(offspring.size());
    for (std::size_t l = 0; l < offspring.size(); ++l) {
        t.data->locusUsed[l] = 1;
        t.data->locusNames[l] = "L" + std::to_string(l + 1);
        t.data->unitDistances[l] = unitDistances[l];
    }
    t.data->replaceIndividual(0, individual("P1", parent1));
    t.data->replaceIndividual(1, individual("P2", parent2));
    t.data->replaceIndividual(2, individual("O", offspring));
    t.data->parentEnd = t.data->femaleEnd = 2;
    t.data->individualCount = t.data->offspringEnd = 3;
    if (hasPair) {
        t.offspring().candidateCount = 2;
        t.offspring().candidatePairs[0] = 0;
        t.offspring().candidatePairs[1] = 1;
    }
    return t;
}

struct Evaluated {
    std::string text;
    PairEvaluation result;
};

Evaluated evaluate(Trio& t, int tolerance, int tokenLength, ParentLabels labels = ParentLabels::Parents) {
    std::ostringstream out;
    TextWriter writer(out);
    Evaluated e;
    e.result = evaluatePair(writer, *t.data, t.offspring(), tolerance, tokenLength, labels);
    e.text = out.str();
    return e;
}

std::string header(const char* first, const char* second) {
    return std::string("Rejeton     \t") + first + "\t" + second +
           "\t\tCondition\t\tParent -> Rejeton\t\tCondens\xE9\t/ Dist_unit\tOffset\r\n\r\n";
}

const std::string FiveEmptyLines = "\r\n\r\n\r\n\r\n\r\n";

// One locus: the rest of the trace line after the parents' alleles, and the two offsets.
struct LocusCase {
    const char* name;
    int r, j, p1a, p1b, p2a, p2b, u;
    CompatibilityCondition condition;
    std::string line;
    int offset1, offset2;
};

TEST(LocusOffsets, ConditionsCellsAndOffsets) {
    const std::vector<LocusCase> cases = {
        {"complete", 100, 104, 100, 100, 104, 108, 2, cond_complet,
         "cond_complet\t\t[[],[]]\t\t[0,0]\t/ 2\t[0,0]", 0, 0},
        {"one allele in both parents", 100, 104, 100, 102, 98, 100, 2, cond_un_a_chacun,
         "cond_un_a_chacun\t\t[['#'],['#']]\t\t[#,#]\t/ 2\t[0,0]", 0, 0},
        {"none present, each parent against its own nearest allele", 100, 104, 96, 110, 106, 112, 2,
         cond_aucun, "cond_aucun\t\t[[dm=4],[dm=2]]\t\t[4,2]\t/ 2\t[2,1]", 2, 1},
        {"undefined offspring locus", 0, 0, 100, 102, 104, 104, 2, cond_aucun,
         "cond_aucun\t\t[*,*]\t\t[*,*]\t/ 2\t[*,*]", 0, 0},
        {"R in parent 1, parent 2 homozygous", 100, 104, 100, 100, 98, 98, 2, cond_RJ_R_par1,
         "cond_RJ_R_par1\t\t[[],[98,104]]\t\t[0,6]\t/ 2\t[0,3]", 0, 3},
        {"R in parent 1, J nearest to parent 2's 102", 100, 104, 100, 100, 102, 110, 2, cond_RJ_R_par1,
         "cond_RJ_R_par1\t\t[[],[102,104]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"R in parent 1, parent 2's alleles equally near J", 100, 104, 100, 90, 102, 106, 2, cond_RJ_R_par1,
         "cond_RJ_R_par1\t\t[[],[dm=2,104]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"R in parent 2", 100, 104, 108, 110, 100, 100, 2, cond_RJ_R_par2,
         "cond_RJ_R_par2\t\t[[108,104],[]]\t\t[4,0]\t/ 2\t[2,0]", 2, 0},
        {"J in parent 1", 100, 104, 104, 90, 96, 120, 2, cond_RJ_J_par1,
         "cond_RJ_J_par1\t\t[[],[96,100]]\t\t[0,4]\t/ 2\t[0,2]", 0, 2},
        {"J in parent 2, truncated division", 100, 104, 93, 130, 104, 104, 2, cond_RJ_J_par2,
         "cond_RJ_J_par2\t\t[[93,100],[]]\t\t[7,0]\t/ 2\t[3,0]", 3, 0},
        {"homozygous in parent 1 only, tie in parent 2", 100, 100, 100, 104, 98, 102, 2, cond_RR_par1_seul,
         "cond_RR_par1_seul\t\t[[],[dm=2,100]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"homozygous in parent 2 only, unit 3, difference 4", 100, 100, 104, 110, 100, 97, 3,
         cond_RR_par2_seul, "cond_RR_par2_seul\t\t[[104,100],[]]\t\t[4,0]\t/ 3\t[1,0]", 1, 0},
        {"both in parent 1, parent 2 homozygous nearer R", 100, 104, 100, 104, 98, 98, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[98,100]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 1, parent 2 homozygous between", 100, 104, 100, 104, 102, 102, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[dm=2]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 1, both of parent 2 equally near J", 100, 110, 110, 100, 108, 112, 2,
         cond_RJ_RJ_par1, "cond_RJ_RJ_par1\t\t[[],[dm=2,110]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 1, parent 2 homozygous nearer J", 100, 104, 104, 100, 108, 108, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[108,104]]\t\t[0,4]\t/ 2\t[0,2]", 0, 2},
        {"both in parent 1, both of parent 2 equally near R", 100, 110, 100, 110, 98, 102, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[dm=2,100]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 1, three smallest differences", 100, 104, 100, 104, 102, 106, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[dm=2]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 1, ties on different alleles", 100, 104, 100, 104, 98, 106, 2, cond_RJ_RJ_par1,
         "cond_RJ_RJ_par1\t\t[[],[dm=2]]\t\t[0,2]\t/ 2\t[0,1]", 0, 1},
        {"both in parent 2, single smallest difference", 100, 104, 90, 107, 100, 104, 2, cond_RJ_RJ_par2,
         "cond_RJ_RJ_par2\t\t[[107,104],[]]\t\t[3,0]\t/ 2\t[1,0]", 1, 0},
        {"unit distance 0 prints 0 and offsets use 1", 100, 100, 100, 100, 0, 0, 0, cond_RR_par1_seul,
         "cond_RR_par1_seul\t\t[[],[0,100]]\t\t[0,100]\t/ 0\t[0,100]", 0, 100},
        {"negative unit distance", 100, 104, 96, 96, 110, 110, -100, cond_aucun,
         "cond_aucun\t\t[[dm=4],[dm=6]]\t\t[4,6]\t/ -100\t[4,6]", 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompatibilityCondition condition = classifyLocus(c.r, c.j, c.p1a, c.p1b, c.p2a, c.p2b);
        ASSERT_EQ(condition, c.condition) << conditionName(condition);
        std::ostringstream out;
        TextWriter writer(out);
        const LocusOffsets offsets =
            locusOffsets(writer, condition, c.r, c.j, c.p1a, c.p1b, c.p2a, c.p2b, c.u);
        EXPECT_EQ(out.str(), c.line);
        EXPECT_EQ(offsets.offset1, c.offset1);
        EXPECT_EQ(offsets.offset2, c.offset2);
        const LocusOffsets untraced = locusOffsetValues(condition, c.r, c.j, c.p1a, c.p1b, c.p2a, c.p2b, c.u);
        EXPECT_EQ(untraced.offset1, c.offset1) << "without the trace";
        EXPECT_EQ(untraced.offset2, c.offset2) << "without the trace";
    }
}

// A run without the service file formats no trace: the offsets, errors and exceeded flags are those of
// the traced evaluation, for every condition, unit distance and tolerance (negative ones too).
TEST(EvaluatePair, WithoutTheTraceGivesTheSameEvaluation) {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto token = [&] {
        if (pick(10) == 0) return 0;
        return (96 + 2 * pick(8)) * 1000 + 96 + 2 * pick(8) + (pick(6) == 0 ? 1 : 0);
    };
    for (int round = 0; round < 2000; ++round) {
        const int loci = 1 + pick(6);
        std::vector<int> p1, p2, o, units;
        for (int l = 0; l < loci; ++l) {
            p1.push_back(token());
            p2.push_back(token());
            o.push_back(token());
            units.push_back(pick(8) == 0 ? pick(7) - 1 : 2 + pick(3));
        }
        Trio t = makeTrio(p1, p2, o, units, pick(8) != 0);
        const int tolerance = pick(6) - 1;
        std::ostringstream text;
        TextWriter traced(text), discarded;
        PairOffsets withTrace, without;
        const PairEvaluation a = evaluatePairOffsets(traced, *t.data, t.offspring(), tolerance, 6,
                                                     ParentLabels::Parents, withTrace);
        const PairEvaluation b = evaluatePairOffsets(discarded, *t.data, t.offspring(), tolerance, 6,
                                                     ParentLabels::Parents, without);
        ASSERT_EQ(a.errors1, b.errors1) << round;
        ASSERT_EQ(a.errors2, b.errors2) << round;
        ASSERT_EQ(a.exceeded1, b.exceeded1) << round;
        ASSERT_EQ(a.exceeded2, b.exceeded2) << round;
        ASSERT_EQ(withTrace.parent1, without.parent1) << round;
        ASSERT_EQ(withTrace.parent2, without.parent2) << round;
    }
}

TEST(EvaluatePair, TraceBlockOfAPairWithOneUncollectedParent) {
    Trio t = makeTrio({100100, 96110}, {98098, 106112}, {100104, 100104}, {2, 2});
    const Evaluated e = evaluate(t, 2, 6);
    EXPECT_EQ(e.text,
              header("Parent1", "Parent2") +
                  "100 104\t100 100\t098 098\t\tcond_RJ_R_par1\t\t[[],[98,104]]\t\t[0,6]\t/ 2\t[0,3]\r\n\r\n"
                  "100 104\t096 110\t106 112\t\tcond_aucun\t\t[[dm=4],[dm=2]]\t\t[4,2]\t/ 2\t[2,1]\r\n\r\n"
                  "Offsets Parent_1 :\t\t[  0  2  ]\r\n"
                  "Offsets Parent_2 :\t\t[  3  1  ]\r\n"
                  "Offset maximum tol\xE9r\xE9 : 2\r\n"
                  "offset_par1_depasse = Non\r\n"
                  "offset_par2_depasse = Oui\r\n" +
                  FiveEmptyLines);
    EXPECT_EQ(e.result.errors1, 1);
    EXPECT_EQ(e.result.errors2, 2);
    EXPECT_EQ(e.result.exceeded1, 0);  // an offset equal to the tolerance is accepted
    EXPECT_EQ(e.result.exceeded2, 1);
    EXPECT_EQ(t.data->at(0).offsetsAsParent1[0], 0);
    EXPECT_EQ(t.data->at(0).offsetsAsParent1[1], 2);
    EXPECT_EQ(t.data->at(1).offsetsAsParent2[0], 3);
    EXPECT_EQ(t.data->at(1).offsetsAsParent2[1], 1);
    EXPECT_STREQ(allocationClassLabel(allocationClass(2, e.result.exceeded1, e.result.exceeded2)), "C + UC");
}

TEST(EvaluatePair, MaleFemaleLabellingShortDigitsAndSpecialLoci) {
    // L1: unit 3, difference 4 (offset 1); L2: a locus not in use (0/0 everywhere, unit 0);
    // L3: offspring undefined; L4: a single-size locus (unit 0) where the female is undefined.
    Trio t =
        makeTrio({104110, 0, 100102, 100100}, {100097, 0, 104104, 0}, {100100, 0, 0, 100100}, {3, 0, 2, 0});
    const Evaluated e = evaluate(t, 99, 4, ParentLabels::MaleFemale);
    EXPECT_EQ(
        e.text,
        header("Male", "Female") +
            "100 100\t104 110\t100 97\t\tcond_RR_par2_seul\t\t[[104,100],[]]\t\t[4,0]\t/ 3\t[1,0]\r\n\r\n"
            "00 00\t00 00\t00 00\t\tcond_complet\t\t[[],[]]\t\t[0,0]\t/ 0\t[0,0]\r\n\r\n"
            "00 00\t100 102\t104 104\t\tcond_aucun\t\t[*,*]\t\t[*,*]\t/ 2\t[*,*]\r\n\r\n"
            "100 100\t100 100\t00 00\t\tcond_RR_par1_seul\t\t[[],[0,100]]\t\t[0,100]\t/ 0\t[0,100]\r\n\r\n"
            "Offsets Parent_1 :\t\t[  1  0  0  0  ]\r\n"
            "Offsets Parent_2 :\t\t[  0  0  0  100  ]\r\n"
            "Offset maximum tol\xE9r\xE9 : 99\r\n"
            "offset_par1_depasse = Non\r\n"
            "offset_par2_depasse = Oui\r\n" +
            FiveEmptyLines);
    EXPECT_EQ(e.result.errors1, 1);
    EXPECT_EQ(e.result.errors2, 1);
    EXPECT_EQ(sexedAllocationClass(2, e.result.exceeded1, e.result.exceeded2), SexedAllocationClass::CMUCF);
}

TEST(EvaluatePair, LongerTokensPadAllelesWithZeros) {
    Trio t = makeTrio({100102}, {104104}, {102104}, {2});
    const Evaluated e = evaluate(t, 0, 8);
    EXPECT_EQ(e.text,
              header("Parent1", "Parent2") +
                  "0102 0104\t0100 0102\t0104 0104\t\tcond_complet\t\t[[],[]]\t\t[0,0]\t/ 2\t[0,0]\r\n\r\n"
                  "Offsets Parent_1 :\t\t[  0  ]\r\n"
                  "Offsets Parent_2 :\t\t[  0  ]\r\n"
                  "Offset maximum tol\xE9r\xE9 : 0\r\n"
                  "offset_par1_depasse = Non\r\n"
                  "offset_par2_depasse = Non\r\n" +
                  FiveEmptyLines);
    EXPECT_EQ(e.result.errors1 + e.result.errors2, 0);
}

TEST(EvaluatePair, TheLongestLinesOfTheMostLociAreWrittenWhole) {
    // Every locus with ten-digit alleles and distances: the widest cells a trace can hold.
    std::vector<int> unit(MaxLoci, 1), zero(MaxLoci, 0);
    Trio t = makeTrio(zero, zero, zero, unit);
    for (int l = 0; l < MaxLoci; ++l) {
        t.data->at(0).genotypes[l] = GenotypeCell{1, 1};
        t.data->at(1).genotypes[l] = GenotypeCell{2, 2};
        t.offspring().genotypes[l] = GenotypeCell{1999999999, 1999999998};
    }
    const Evaluated e = evaluate(t, 2, 6);
    std::string expected = header("Parent1", "Parent2");
    for (int l = 0; l < MaxLoci; ++l)
        expected +=
            "1999999999 1999999998\t001 001\t002 002\t\tcond_aucun\t\t[[dm=1999999997],[dm=1999999996]]"
            "\t\t[1999999997,1999999996]\t/ 1\t[1999999997,1999999996]\r\n\r\n";
    for (const char* label : {"Offsets Parent_1 :\t\t[  ", "Offsets Parent_2 :\t\t[  "}) {
        expected += label;
        for (int l = 0; l < MaxLoci; ++l) expected += label[15] == '1' ? "1999999997  " : "1999999996  ";
        expected += "]\r\n";
    }
    expected +=
        "Offset maximum tol\xE9r\xE9 : 2\r\noffset_par1_depasse = Oui\r\noffset_par2_depasse = Oui\r\n" +
        FiveEmptyLines;
    EXPECT_EQ(e.text, expected);
}

TEST(EvaluatePair, OffspringWithoutCandidatePair) {
    Trio t = makeTrio({98098, 96096}, {98098, 96096}, {100104, 0}, {2, 2}, /*hasPair=*/false);
    t.data->at(0).offsetsAsParent1.assign(2, 7);  // left from an earlier evaluation
    const Evaluated e = evaluate(t, 1, 6);
    EXPECT_EQ(e.text, header("Parent1", "Parent2") +
                          "100 104\t   *   \t\t   *   \r\n\r\n\r\n"
                          "000 000\t   *   \t\t   *   \r\n\r\n\r\n"
                          "Offsets Parent_1 :\t\t[  0  0  ]\r\n"
                          "Offsets Parent_2 :\t\t[  0  0  ]\r\n"
                          "Offset maximum tol\xE9r\xE9 : 1\r\n"
                          "offset_par1_depasse = Non\r\n"
                          "offset_par2_depasse = Non\r\n" +
                          FiveEmptyLines);
    EXPECT_EQ(e.result.errors1 + e.result.errors2 + e.result.exceeded1 + e.result.exceeded2, 0);
    EXPECT_EQ(t.data->at(0).offsetsAsParent1[0], 7);  // no parent takes part
    EXPECT_STREQ(allocationClassLabel(allocationClass(0, e.result.exceeded1, e.result.exceeded2)), "2 UC");
}

TEST(EvaluatePair, ToleranceDecidesTheClass) {
    // Offspring 100/104 with parent 1 100/100 at unit 2; parent 2 needs offset 3 (98/98) or 1 (102/110).
    struct Case {
        int parent2;
        int tolerance;
        int errors2;
        const char* label;
    };
    const std::vector<Case> cases = {
        {98098, 2, 1, "C + UC"},  {98098, 3, 1, "2 C"},  {102110, 2, 1, "2 C"},
        {102110, 0, 1, "C + UC"}, {104104, 0, 0, "2 C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.parent2) + " tolerance " + std::to_string(c.tolerance));
        Trio t = makeTrio({100100}, {c.parent2}, {100104}, {2});
        const Evaluated e = evaluate(t, c.tolerance, 6);
        EXPECT_EQ(e.result.errors1, 0);
        EXPECT_EQ(e.result.errors2, c.errors2);
        EXPECT_STREQ(allocationClassLabel(allocationClass(2, e.result.exceeded1, e.result.exceeded2)),
                     c.label);
    }
    // Both parents beyond the tolerance.
    Trio t = makeTrio({90090}, {120120}, {100104}, {2});
    const Evaluated e = evaluate(t, 2, 6);
    EXPECT_EQ(e.result.exceeded1 + e.result.exceeded2, 2);
    EXPECT_STREQ(allocationClassLabel(allocationClass(2, e.result.exceeded1, e.result.exceeded2)), "2 UC");
}

TEST(AllocationClass, NonSexedAndSexedLabels) {
    struct Case {
        int candidateCount, exceeded1, exceeded2;
        const char* label;
        const char* sexedLabel;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "2 UC", "UCM + UCF"},  {0, 1, 1, "2 UC", "UCM + UCF"},  {2, 0, 0, "2 C", "CM + CF"},
        {2, 1, 0, "C + UC", "UCM + CF"}, {4, 0, 1, "C + UC", "CM + UCF"}, {10, 1, 1, "2 UC", "UCM + UCF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.candidateCount) + std::to_string(c.exceeded1) +
                     std::to_string(c.exceeded2));
        EXPECT_STREQ(allocationClassLabel(allocationClass(c.candidateCount, c.exceeded1, c.exceeded2)),
                     c.label);
        EXPECT_STREQ(
            sexedAllocationClassLabel(sexedAllocationClass(c.candidateCount, c.exceeded1, c.exceeded2)),
            c.sexedLabel);
    }
}

}  // namespace
}  // namespace kivra
