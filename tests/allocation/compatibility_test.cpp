#include "allocation/compatibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivra {
namespace {

// Builds parents from a presence pattern (rInP1 jInP1 rInP2 jInP2) of offspring R/J and checks
// the complete map of flags to conditions.
struct MapRow {
    bool homozygous;
    const char* pattern;  // rInP1 jInP1 rInP2 jInP2
    CompatibilityCondition expected;
};

TEST(ClassifyLocus, CompleteMap) {
    const std::vector<MapRow> map = {
        {true, "0000", cond_aucun},        {true, "1111", cond_complet},
        {true, "1100", cond_RR_par1_seul}, {true, "0011", cond_RR_par2_seul},
        {false, "0000", cond_aucun},       {false, "1001", cond_complet},
        {false, "0110", cond_complet},     {false, "1110", cond_complet},
        {false, "1101", cond_complet},     {false, "1011", cond_complet},
        {false, "0111", cond_complet},     {false, "1111", cond_complet},
        {false, "1010", cond_un_a_chacun}, {false, "0101", cond_un_a_chacun},
        {false, "1000", cond_RJ_R_par1},   {false, "0010", cond_RJ_R_par2},
        {false, "0100", cond_RJ_J_par1},   {false, "0001", cond_RJ_J_par2},
        {false, "1100", cond_RJ_RJ_par1},  {false, "0011", cond_RJ_RJ_par2},
    };
    for (const auto& row : map) {
        const std::string p = row.pattern;
        SCOPED_TRACE(std::string(row.homozygous ? "homozygous " : "heterozygous ") + p);
        const int r = 100;
        const int j = row.homozygous ? 100 : 104;
        // Parent alleles not present in the offspring are distinct sizes 90, 92, 94, 96.
        const int p1a = p[0] == '1' ? r : 90;
        const int p1b = p[1] == '1' ? j : 92;
        const int p2a = p[2] == '1' ? r : 94;
        const int p2b = p[3] == '1' ? j : 96;
        PresenceFlags flags;
        EXPECT_EQ(classifyLocus(r, j, p1a, p1b, p2a, p2b, &flags), row.expected);
        EXPECT_EQ(flags.rInP1, p[0] == '1');
        EXPECT_EQ(flags.jInP1, p[1] == '1');
        EXPECT_EQ(flags.rInP2, p[2] == '1');
        EXPECT_EQ(flags.jInP2, p[3] == '1');
        EXPECT_EQ(flags.homozygous, row.homozygous);
        // The parents' two alleles may come in either order.
        EXPECT_EQ(classifyLocus(r, j, p1b, p1a, p2b, p2a), row.expected);
    }
}

TEST(ClassifyLocus, WorkedSituations) {
    struct Case {
        const char* name;
        int r, j, p1a, p1b, p2a, p2b;
        CompatibilityCondition expected;
    };
    const std::vector<Case> cases = {
        {"one allele from each parent", 100, 104, 100, 100, 104, 108, cond_complet},
        {"R from parent 2, J from parent 1", 104, 100, 100, 100, 104, 108, cond_complet},
        {"homozygous, allele in both parents", 100, 100, 100, 104, 100, 98, cond_complet},
        {"homozygous, allele in parent 1 only", 100, 100, 100, 104, 98, 102, cond_RR_par1_seul},
        {"one allele in both, the other in neither", 100, 104, 100, 102, 98, 100, cond_un_a_chacun},
        {"both alleles in parent 1", 100, 104, 100, 104, 98, 102, cond_RJ_RJ_par1},
        {"both alleles in parent 2", 100, 104, 98, 102, 100, 104, cond_RJ_RJ_par2},
        {"no allele present", 100, 104, 98, 102, 102, 106, cond_aucun},
        {"undefined offspring locus", 0, 0, 100, 102, 104, 106, cond_aucun},
        {"locus not in use", 0, 0, 0, 0, 0, 0, cond_complet},
        {"separator as parent 2", 100, 104, 100, 102, 0, 0, cond_RJ_R_par1},
        {"separator as parent 1", 100, 104, 0, 0, 104, 104, cond_RJ_J_par2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyLocus(c.r, c.j, c.p1a, c.p1b, c.p2a, c.p2b), c.expected);
    }
}

TEST(ConditionName, EveryCode) {
    const std::vector<std::pair<CompatibilityCondition, std::string>> names = {
        {cond_aucun, "cond_aucun"},
        {cond_complet, "cond_complet"},
        {cond_un_a_chacun, "cond_un_a_chacun"},
        {cond_RR_par1_seul, "cond_RR_par1_seul"},
        {cond_RR_par2_seul, "cond_RR_par2_seul"},
        {cond_RJ_R_par1, "cond_RJ_R_par1"},
        {cond_RJ_R_par2, "cond_RJ_R_par2"},
        {cond_RJ_J_par1, "cond_RJ_J_par1"},
        {cond_RJ_J_par2, "cond_RJ_J_par2"},
        {cond_RJ_RJ_par1, "cond_RJ_RJ_par1"},
        {cond_RJ_RJ_par2, "cond_RJ_RJ_par2"},
    };
    for (int code = 1; code <= 11; ++code) {
        EXPECT_EQ(static_cast<int>(names[code - 1].first), code);
        EXPECT_EQ(conditionName(names[code - 1].first), names[code - 1].second);
    }
}

}  // namespace
}  // namespace kivra
