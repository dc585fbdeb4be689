#include "allocation/pair_kernel.h"

namespace kivra {
namespace {

// Likelihoods of Width consecutive partners from x, kept in registers across the loci.
template <int Width>
inline void pairBlock(const double* packed1, const double* packed2, std::size_t stride, const double* own1,
                      const double* own2, int loci, int x, double* row) {
    double value[Width];
    for (int w = 0; w < Width; ++w) value[w] = 1.0;
    for (int k = 0; k < loci; ++k) {
        const double a1 = own1[k];
        const double a2 = own2[k];
        const double* b1 = packed1 + k * stride + x;
        const double* b2 = packed2 + k * stride + x;
        for (int w = 0; w < Width; ++w) {
            const double factor = a1 * b2[w] + a2 * b1[w];
            value[w] = factor * value[w];
        }
    }
    for (int w = 0; w < Width; ++w) row[x + w] = value[w];
}

}  // namespace

// Built for AVX2 and for the baseline; -ffp-contract=off keeps every product and sum rounded.
__attribute__((target_clones("avx2", "default"))) void pairRowLikelihoods(
    const double* packed1, const double* packed2, std::size_t stride, const double* own1, const double* own2,
    int loci, int begin, int end, double* row) {
    int x = begin;
    for (; x + 16 <= end; x += 16) pairBlock<16>(packed1, packed2, stride, own1, own2, loci, x, row);
    for (; x + 4 <= end; x += 4) pairBlock<4>(packed1, packed2, stride, own1, own2, loci, x, row);
    for (; x < end; ++x) pairBlock<1>(packed1, packed2, stride, own1, own2, loci, x, row);
}

}  // namespace kivra
