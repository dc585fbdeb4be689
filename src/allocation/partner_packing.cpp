#include <immintrin.h>

#include <algorithm>

#include "allocation/pair_search_steps.h"

namespace kivra::pairsearch {

namespace {

// The sums t1/t2 of the n members into p1/p2, and the largest of each into m1/m2.
void packRow(const double* t1, const double* t2, const int* member, std::size_t n, double* p1, double* p2,
             double* m1, double* m2) {
    double largest1 = 0.0, largest2 = 0.0;
    for (std::size_t x = 0; x < n; ++x) {
        const double v1 = t1[member[x]], v2 = t2[member[x]];
        p1[x] = v1;
        p2[x] = v2;
        largest1 = v1 > largest1 ? v1 : largest1;
        largest2 = v2 > largest2 ? v2 : largest2;
    }
    *m1 = largest1;
    *m2 = largest2;
}

__attribute__((target("avx2"))) void packRowAvx2(const double* t1, const double* t2, const int* member,
                                                 std::size_t n, double* p1, double* p2, double* m1,
                                                 double* m2) {
    __m256d largest1 = _mm256_setzero_pd(), largest2 = largest1;
    // The masked form, from zeros: the plain one starts from an undefined register.
    const __m256d zero = _mm256_setzero_pd(), all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    std::size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(member + x));
        const __m256d v1 = _mm256_mask_i32gather_pd(zero, t1, at, all, 8);
        const __m256d v2 = _mm256_mask_i32gather_pd(zero, t2, at, all, 8);
        _mm256_storeu_pd(p1 + x, v1);
        _mm256_storeu_pd(p2 + x, v2);
        largest1 = _mm256_max_pd(largest1, v1);
        largest2 = _mm256_max_pd(largest2, v2);
    }
    alignas(32) double l1[4], l2[4];
    _mm256_store_pd(l1, largest1);
    _mm256_store_pd(l2, largest2);
    double a = std::max(std::max(l1[0], l1[1]), std::max(l1[2], l1[3]));
    double b = std::max(std::max(l2[0], l2[1]), std::max(l2[2], l2[3]));
    for (; x < n; ++x) {
        p1[x] = t1[member[x]];
        p2[x] = t2[member[x]];
        a = p1[x] > a ? p1[x] : a;
        b = p2[x] > b ? p2[x] : b;
    }
    *m1 = a;
    *m2 = b;
}

}  // namespace

// The members' sums per kept locus, one row of `stride` values per locus (a multiple of 4 with room for a
// block of 32 partners from the last one, the rest 0), and the largest of each row into max1/max2.
std::size_t pack(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& packed1,
                 std::vector<double>& packed2, double* max1, double* max2) {
    const std::size_t n = members.size();
    const std::size_t stride = packedStride(n);
    const std::size_t loci = s.loci.size();
    if (packed1.size() < std::max<std::size_t>(8, stride * loci)) {
        packed1.resize(std::max<std::size_t>(8, stride * loci));
        packed2.resize(std::max<std::size_t>(8, stride * loci));
    }
    static const bool avx2 = __builtin_cpu_supports("avx2");
    for (std::size_t k = 0; k < loci; ++k) {
        double* p1 = packed1.data() + k * stride;
        double* p2 = packed2.data() + k * stride;
        (avx2 ? packRowAvx2 : packRow)(s.row1(static_cast<int>(k)), s.row2(static_cast<int>(k)),
                                       members.data(), n, p1, p2, max1 + k, max2 + k);
        std::fill(p1 + n, p1 + stride, 0.0);
        std::fill(p2 + n, p2 + stride, 0.0);
    }
    return stride;
}

// Per packed parent x, the bound of its pairs with the packed partners (whose largest sums are max1/max2)
// into after[x], and per kept locus k the bound of the factors of the loci after k into
// rest[k * stride + x], formed as the likelihood is (from the last locus, with a margin for the
// rounding).
__attribute__((target_clones("avx2", "default"))) void rowBounds(const double* packed1, const double* packed2,
                                                                 std::size_t stride, std::size_t loci,
                                                                 const double* max1, const double* max2,
                                                                 double* rest, double* after) {
    for (std::size_t x = 0; x < stride; ++x) after[x] = 1.0 + BoundMargin;
    for (std::size_t k = loci; k-- > 0;) {
        const double* p1 = packed1 + k * stride;
        const double* p2 = packed2 + k * stride;
        double* r = rest + k * stride;
        const double m1 = max1[k], m2 = max2[k];
        for (std::size_t x = 0; x < stride; ++x) {
            r[x] = after[x];
            after[x] = (p1[x] * m2 + p2[x] * m1) * after[x];
        }
    }
}

}  // namespace kivra::pairsearch
