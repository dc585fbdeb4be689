#include "allocation/pair_kernel.h"

namespace kivra {

// Built for AVX2 and for the baseline; -ffp-contract=off keeps every product and sum rounded.
__attribute__((target_clones("avx2", "default"))) void pairRowLikelihoods(
    const double* packed1, const double* packed2, std::size_t stride, const double* own1, const double* own2,
    int loci, int begin, int end, double* row) {
    for (int x = begin; x < end; ++x) row[x] = 1.0;
    for (int k = 0; k < loci; ++k) {
        const double a1 = own1[k];
        const double a2 = own2[k];
        const double* b1 = packed1 + k * stride;
        const double* b2 = packed2 + k * stride;
        for (int x = begin; x < end; ++x) {
            const double factor = a1 * b2[x] + a2 * b1[x];
            row[x] = factor * row[x];
        }
    }
}

}  // namespace kivra
