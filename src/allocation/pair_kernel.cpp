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

namespace {

// Groups of 4 partners from an aligned-down start, each left as soon as none of its 4 can reach least;
// the partners before begin and from end on are computed but never kept. Generic form.
int pairRowAboveGeneric(const double* packed1, const double* packed2, std::size_t stride, const double* own1,
                        const double* own2, std::size_t ownStride, const double* enough, int loci, int begin,
                        int end, double least, int* hits, double* values) {
    int found = 0;
    for (int x = begin - begin % 4; x < end; x += 4) {
        double v[4] = {1.0, 1.0, 1.0, 1.0};
        bool left = false;
        for (int k = 0; k < loci && !left; ++k) {
            const double* b1 = packed1 + k * stride + x;
            const double* b2 = packed2 + k * stride + x;
            bool reach = false;
            for (int w = 0; w < 4; ++w) {
                const double factor = own1[k * ownStride] * b2[w] + own2[k * ownStride] * b1[w];
                v[w] = factor * v[w];
                reach = reach || v[w] >= enough[k];
            }
            left = k + 1 < loci && least > 0.0 && !reach;
        }
        if (left) continue;
        for (int w = 0; w < 4; ++w) {
            const int y = x + w;
            if (y < begin || y >= end || !(v[w] > 0.0) || v[w] < least) continue;
            hits[found] = y;
            values[found] = v[w];
            ++found;
        }
    }
    return found;
}

// The same in blocks of 32 partners in eight registers, each left as soon as none of its 32 can reach
// least.
__attribute__((target("avx2"))) int pairRowAboveAvx2(const double* packed1, const double* packed2,
                                                     std::size_t stride, const double* own1,
                                                     const double* own2, std::size_t ownStride,
                                                     const double* enough, int loci, int begin, int end,
                                                     double least, int* hits, double* values) {
    int found = 0;
    const __m256d floor = _mm256_set1_pd(least);
    const __m256d zero = _mm256_setzero_pd();
    const bool prune = least > 0.0;
    for (int x = begin; x < end; x += 32) {
        __m256d v[8];
        for (int r = 0; r < 8; ++r) v[r] = _mm256_set1_pd(1.0);
        bool left = false;
        for (int k = 0; k < loci; ++k) {
            const __m256d a1 = _mm256_set1_pd(own1[k * ownStride]), a2 = _mm256_set1_pd(own2[k * ownStride]);
            const double* b1 = packed1 + k * stride + x;
            const double* b2 = packed2 + k * stride + x;
            for (int r = 0; r < 8; ++r) {
                const __m256d f = _mm256_add_pd(_mm256_mul_pd(a1, _mm256_loadu_pd(b2 + 4 * r)),
                                                _mm256_mul_pd(a2, _mm256_loadu_pd(b1 + 4 * r)));
                v[r] = _mm256_mul_pd(f, v[r]);
            }
            if (k + 1 < loci && prune) {
                const __m256d e = _mm256_set1_pd(enough[k]);
                __m256d any = _mm256_cmp_pd(v[0], e, _CMP_GE_OQ);
                for (int r = 1; r < 8; ++r) any = _mm256_or_pd(any, _mm256_cmp_pd(v[r], e, _CMP_GE_OQ));
                if (!_mm256_movemask_pd(any)) {
                    left = true;
                    break;
                }
            }
        }
        if (left) continue;
        unsigned keep = 0;
        for (int r = 0; r < 8; ++r)
            keep |= _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(v[r], floor, _CMP_GE_OQ),
                                                     _mm256_cmp_pd(v[r], zero, _CMP_GT_OQ)))
                    << (4 * r);
        if (!keep) continue;
        alignas(32) double block[32];
        for (int r = 0; r < 8; ++r) _mm256_store_pd(block + 4 * r, v[r]);
        for (int w = 0; w < 32; ++w) {
            const int y = x + w;
            if (!(keep >> w & 1) || y >= end) continue;
            hits[found] = y;
            values[found] = block[w];
            ++found;
        }
    }
    return found;
}

}  // namespace

PairRowAbove pairRowAboveForThisMachine() {
    return __builtin_cpu_supports("avx2") ? pairRowAboveAvx2 : pairRowAboveGeneric;
}

int pairRowAbove(const double* packed1, const double* packed2, std::size_t stride, const double* own1,
                 const double* own2, std::size_t ownStride, const double* enough, int loci, int begin,
                 int end, double least, int* hits, double* values) {
    static const PairRowAbove chosen = pairRowAboveForThisMachine();
    return chosen(packed1, packed2, stride, own1, own2, ownStride, enough, loci, begin, end, least, hits,
                  values);
}

}  // namespace kivra
