/*
 * Sorts one locus of an offspring into a condition by testing which of its two alleles occur in
 * each parent, by equality alone. The tests run from no match, through a full match, to partial
 * matches, and the later ones rely on the earlier ones having returned.
 */
#include "allocation/compatibility.h"

namespace kivra {

CompatibilityCondition classifyLocus(int r, int j, int p1a, int p1b, int p2a, int p2b, PresenceFlags* out) {
    PresenceFlags f;
    f.rInP1 = r == p1a || r == p1b;
    f.jInP1 = j == p1a || j == p1b;
    f.rInP2 = r == p2a || r == p2b;
    f.jInP2 = j == p2a || j == p2b;
    f.homozygous = r == j;
    if (out) *out = f;

    if (!f.rInP1 && !f.jInP1 && !f.rInP2 && !f.jInP2) return cond_aucun;
    // A full match needs different parents to supply the two alleles: 100/104 fits parents 100/102
    // and 104/106.
    if ((f.rInP1 && f.jInP2) || (f.jInP1 && f.rInP2)) return cond_complet;
    // With R equal to J, two carrying parents would have matched above, so exactly one parent has
    // the allele here.
    if (f.homozygous) return f.rInP1 ? cond_RR_par1_seul : cond_RR_par2_seul;
    // The bits read, from the left, R in parent 1, J in parent 1, R in parent 2, J in parent 2.
    // Offspring 100/104 with parents 100/102 and 100/106 gives 1010.
    const int pattern = (f.rInP1 << 3) | (f.jInP1 << 2) | (f.rInP2 << 1) | static_cast<int>(f.jInP2);
    switch (pattern) {
        case 0b1010:
        case 0b0101:
            return cond_un_a_chacun;
        case 0b1000:
            return cond_RJ_R_par1;
        case 0b0010:
            return cond_RJ_R_par2;
        case 0b0100:
            return cond_RJ_J_par1;
        case 0b0001:
            return cond_RJ_J_par2;
        case 0b1100:
            return cond_RJ_RJ_par1;
        case 0b0011:
            return cond_RJ_RJ_par2;
        default:
            return cond_complet;  // every remaining pattern has a crossed pair of matches
    }
}

const char* conditionName(CompatibilityCondition c) {
    switch (c) {
        case cond_aucun:
            return "cond_aucun";
        case cond_complet:
            return "cond_complet";
        case cond_un_a_chacun:
            return "cond_un_a_chacun";
        case cond_RR_par1_seul:
            return "cond_RR_par1_seul";
        case cond_RR_par2_seul:
            return "cond_RR_par2_seul";
        case cond_RJ_R_par1:
            return "cond_RJ_R_par1";
        case cond_RJ_R_par2:
            return "cond_RJ_R_par2";
        case cond_RJ_J_par1:
            return "cond_RJ_J_par1";
        case cond_RJ_J_par2:
            return "cond_RJ_J_par2";
        case cond_RJ_RJ_par1:
            return "cond_RJ_RJ_par1";
        case cond_RJ_RJ_par2:
            return "cond_RJ_RJ_par2";
    }
    return "";
}

}  // namespace kivra
