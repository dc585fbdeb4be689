#pragma once

namespace kivra {

// The situation of one offspring locus against a candidate pair (R, J: the offspring's alleles).
enum CompatibilityCondition {
    cond_aucun = 1,
    cond_complet = 2,
    cond_un_a_chacun = 3,
    cond_RR_par1_seul = 4,
    cond_RR_par2_seul = 5,
    cond_RJ_R_par1 = 6,
    cond_RJ_R_par2 = 7,
    cond_RJ_J_par1 = 8,
    cond_RJ_J_par2 = 9,
    cond_RJ_RJ_par1 = 10,
    cond_RJ_RJ_par2 = 11,
};

struct PresenceFlags {
    bool rInP1 = false;
    bool jInP1 = false;
    bool rInP2 = false;
    bool jInP2 = false;
    bool homozygous = false;
};

CompatibilityCondition classifyLocus(int r, int j, int p1a, int p1b, int p2a, int p2b,
                                     PresenceFlags* flags = nullptr);

const char* conditionName(CompatibilityCondition condition);

}  // namespace kivra
