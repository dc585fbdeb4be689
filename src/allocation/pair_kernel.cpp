#include "allocation/pair_kernel.h"

#include <immintrin.h>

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

// The likelihoods of the partners of block x (8 of them), formed in the order of the formula; false
// when the block is left early (none can reach least). Generic form.
bool aboveBlock(const double* packed1, const double* packed2, std::size_t stride, const double* own1,
                const double* own2, const double* rest, int loci, int x, double least, double* block) {
    for (int w = 0; w < 8; ++w) block[w] = 1.0;
    for (int k = 0; k < loci; ++k) {
        const double a1 = own1[k], a2 = own2[k];
        const double* b1 = packed1 + k * stride + x;
        const double* b2 = packed2 + k * stride + x;
        for (int w = 0; w < 8; ++w) {
            const double factor = a1 * b2[w] + a2 * b1[w];
            block[w] = factor * block[w];
        }
        if (k % 2 == 1 && k + 1 < loci && least > 0.0) {
            bool reach = false;
            for (int w = 0; w < 8; ++w) reach = reach || block[w] * rest[k] >= least;
            if (!reach) return false;
        }
    }
    return true;
}

__attribute__((target("avx2"))) bool aboveBlockAvx2(const double* packed1, const double* packed2,
                                                    std::size_t stride, const double* own1,
                                                    const double* own2, const double* rest, int loci, int x,
                                                    double least, double* block) {
    __m256d v0 = _mm256_set1_pd(1.0), v1 = v0;
    const __m256d floor = _mm256_set1_pd(least);
    for (int k = 0; k < loci; ++k) {
        const __m256d a1 = _mm256_set1_pd(own1[k]), a2 = _mm256_set1_pd(own2[k]);
        const double* b1 = packed1 + k * stride + x;
        const double* b2 = packed2 + k * stride + x;
        const __m256d f0 =
            _mm256_add_pd(_mm256_mul_pd(a1, _mm256_loadu_pd(b2)), _mm256_mul_pd(a2, _mm256_loadu_pd(b1)));
        const __m256d f1 = _mm256_add_pd(_mm256_mul_pd(a1, _mm256_loadu_pd(b2 + 4)),
                                         _mm256_mul_pd(a2, _mm256_loadu_pd(b1 + 4)));
        v0 = _mm256_mul_pd(f0, v0);
        v1 = _mm256_mul_pd(f1, v1);
        if (k % 2 == 1 && k + 1 < loci && least > 0.0) {
            const __m256d r = _mm256_set1_pd(rest[k]);
            const int reach = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_mul_pd(v0, r), floor, _CMP_GE_OQ)) |
                              _mm256_movemask_pd(_mm256_cmp_pd(_mm256_mul_pd(v1, r), floor, _CMP_GE_OQ));
            if (!reach) return false;
        }
    }
    const __m256d zero = _mm256_setzero_pd();
    const int keep = _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(v0, floor, _CMP_GE_OQ),
                                                      _mm256_cmp_pd(v0, zero, _CMP_GT_OQ))) |
                     _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(v1, floor, _CMP_GE_OQ),
                                                      _mm256_cmp_pd(v1, zero, _CMP_GT_OQ)));
    if (!keep) return false;
    _mm256_storeu_pd(block, v0);
    _mm256_storeu_pd(block + 4, v1);
    return true;
}

using AboveBlock = bool (*)(const double*, const double*, std::size_t, const double*, const double*,
                            const double*, int, int, double, double*);

AboveBlock aboveBlockForThisMachine() {
    return __builtin_cpu_supports("avx2") ? aboveBlockAvx2 : aboveBlock;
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

int pairRowAbove(const double* packed1, const double* packed2, std::size_t stride, const double* own1,
                 const double* own2, const double* rest, int loci, int begin, int end, double least,
                 int* hits, double* values) {
    static const AboveBlock above = aboveBlockForThisMachine();
    int found = 0;
    // Blocks of 8 partners from an aligned-down start; the partners before begin and from end on are
    // computed but never kept.
    double block[8];
    for (int x = begin - begin % 8; x < end; x += 8) {
        if (!above(packed1, packed2, stride, own1, own2, rest, loci, x, least, block)) continue;
        for (int w = 0; w < 8; ++w) {
            const int y = x + w;
            if (y < begin || y >= end || !(block[w] > 0.0) || block[w] < least) continue;
            hits[found] = y;
            values[found] = block[w];
            ++found;
        }
    }
    return found;
}

}  // namespace kivra
