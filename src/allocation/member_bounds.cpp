#include <immintrin.h>

#include <algorithm>
#include <array>
#include <limits>

#include "allocation/pair_search_steps.h"

namespace kivra::pairsearch {

namespace {

// Upper bounds of every pair of each member with any partner whose sums are at most max1/max2,
// computed with the operations of the likelihood in the same order (rounding is monotone).
void memberBoundsGeneric(const TransmissionSums& s, const std::vector<int>& members, bool run,
                         const double* max1, const double* max2, double* bound) {
    if (members.empty()) return;
    const int first = members.front(), last = members.back() + 1;
    for (int p : members) bound[p] = 1.0;
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        const double m1 = max1[k], m2 = max2[k];
        if (run) {
            for (int p = first; p < last; ++p) {
                const double factor = t1[p] * m2 + t2[p] * m1;
                bound[p] = factor * bound[p];
            }
            continue;
        }
        for (int p : members) {
            const double factor = t1[p] * m2 + t2[p] * m1;
            bound[p] = factor * bound[p];
        }
    }
}

// The same over a run of slots, 8 members at a time kept in registers across the loci.
__attribute__((target("avx2"))) void memberBoundsAvx2(const TransmissionSums& s,
                                                      const std::vector<int>& members, bool run,
                                                      const double* max1, const double* max2, double* bound) {
    if (!run || members.size() < 8) {
        memberBoundsGeneric(s, members, run, max1, max2, bound);
        return;
    }
    const int first = members.front(), last = members.back() + 1;
    const std::size_t loci = s.loci.size();
    int p = first;
    for (; p + 8 <= last; p += 8) {
        __m256d v0 = _mm256_set1_pd(1.0), v1 = v0;
        for (std::size_t k = 0; k < loci; ++k) {
            const double* t1 = s.first[k] + p;
            const double* t2 = s.second[k] + p;
            const __m256d m1 = _mm256_set1_pd(max1[k]), m2 = _mm256_set1_pd(max2[k]);
            const __m256d f0 =
                _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(t1), m2), _mm256_mul_pd(_mm256_loadu_pd(t2), m1));
            const __m256d f1 = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(t1 + 4), m2),
                                             _mm256_mul_pd(_mm256_loadu_pd(t2 + 4), m1));
            v0 = _mm256_mul_pd(f0, v0);
            v1 = _mm256_mul_pd(f1, v1);
        }
        _mm256_storeu_pd(bound + p, v0);
        _mm256_storeu_pd(bound + p + 4, v1);
    }
    for (; p < last; ++p) {
        double v = 1.0;
        for (std::size_t k = 0; k < loci; ++k) {
            const double factor = s.first[k][p] * max2[k] + s.second[k][p] * max1[k];
            v = factor * v;
        }
        bound[p] = v;
    }
}

// The members whose bound is above 0 and reaches firstBest, in order, into alive.
void aliveMembersGeneric(const std::vector<int>& members, bool, const double* bound, double firstBest,
                         std::vector<int>& alive) {
    alive.clear();
    for (int p : members)
        if (bound[p] > 0.0 && bound[p] >= firstBest) alive.push_back(p);
}

// The same; over a run of slots, 4 members at a time.
__attribute__((target("avx2"))) void aliveMembersAvx2(const std::vector<int>& members, bool run,
                                                      const double* bound, double firstBest,
                                                      std::vector<int>& alive) {
    if (!run || members.empty()) return aliveMembersGeneric(members, run, bound, firstBest, alive);
    // Room for the 4 slots written at a time.
    alive.resize(members.size() + 4);
    int* out = alive.data();
    int n = 0;
    const int last = members.back() + 1;
    int p = members.front();
    const __m256d zero = _mm256_setzero_pd(), floor = _mm256_set1_pd(firstBest);
    // Per mask of 4 members, the places of the members it keeps, first to last.
    static const std::array<std::array<int, 4>, 16> kept = [] {
        std::array<std::array<int, 4>, 16> k{};
        for (int mask = 0; mask < 16; ++mask)
            for (int w = 0, n = 0; w < 4; ++w)
                if (mask >> w & 1) k[mask][n++] = w;
        return k;
    }();
    for (; p + 4 <= last; p += 4) {
        const __m256d b = _mm256_loadu_pd(bound + p);
        const int mask = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(b, zero, _CMP_GT_OQ), _mm256_cmp_pd(b, floor, _CMP_GE_OQ)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                         _mm_add_epi32(_mm_set1_epi32(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                              kept[static_cast<std::size_t>(mask)].data()))));
        n += __builtin_popcount(static_cast<unsigned>(mask));
    }
    for (; p < last; ++p)
        if (bound[p] > 0.0 && bound[p] >= firstBest) out[n++] = p;
    alive.resize(static_cast<std::size_t>(n));
}

// One step of the list of the members with the highest bounds: member p enters when the list is not
// full or its bound exceeds the lowest listed (least), after the listed members of equal bound.
inline void offerTop(int p, const double* bound, int* top, int& n, double& least) {
    const double b = bound[p];
    if (n == PrescanSize && !(b > least)) return;
    int k = n < PrescanSize ? n++ : n - 1;
    for (; k > 0 && bound[top[k - 1]] < b; --k) top[k] = top[k - 1];
    top[k] = p;
    if (n == PrescanSize) least = bound[top[n - 1]];
}

// The members with the highest bounds, at most PrescanSize, into top; their number.
int topByBoundGeneric(const std::vector<int>& members, bool, const double* bound, int* top) {
    int n = 0;
    double least = 0.0;
    for (int p : members) offerTop(p, bound, top, n, least);
    return n;
}

// The list of the highest bounds in registers, highest first: bounds in value[0..1], members (as
// doubles, exact) in member[0..1], 4 places each; empty places hold minus infinity.
struct TopList {
    __m256d value[2], member[2];
    __m256d least;  // the bound of the last place, in every lane
};

// Member p of bound b enters its place after the listed members of equal or higher bound; the last
// place's member leaves. No branch.
__attribute__((target("avx2"))) inline void enterTop(TopList& t, double b, int p) {
    const __m256d bv = _mm256_set1_pd(b), pv = _mm256_set1_pd(p);
    const __m256d highest = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    // The places before each place: [+inf, v0, v1, v2] and [v3, v4, v5, v6].
    __m256d valueBefore[2], memberBefore[2];
    valueBefore[0] = _mm256_blend_pd(_mm256_permute4x64_pd(t.value[0], 0x90), highest, 1);
    valueBefore[1] =
        _mm256_blend_pd(_mm256_permute4x64_pd(t.value[1], 0x90), _mm256_permute4x64_pd(t.value[0], 0xff), 1);
    memberBefore[0] = _mm256_blend_pd(_mm256_permute4x64_pd(t.member[0], 0x90), pv, 1);
    memberBefore[1] = _mm256_blend_pd(_mm256_permute4x64_pd(t.member[1], 0x90),
                                      _mm256_permute4x64_pd(t.member[0], 0xff), 1);
    for (int h = 0; h < 2; ++h) {
        const __m256d stays = _mm256_cmp_pd(t.value[h], bv, _CMP_GE_OQ);
        const __m256d here = _mm256_cmp_pd(valueBefore[h], bv, _CMP_GE_OQ);
        t.value[h] = _mm256_blendv_pd(_mm256_blendv_pd(valueBefore[h], bv, here), t.value[h], stays);
        t.member[h] = _mm256_blendv_pd(_mm256_blendv_pd(memberBefore[h], pv, here), t.member[h], stays);
    }
    t.least = _mm256_permute4x64_pd(t.value[1], 0xff);
}

__attribute__((target("avx2"))) inline void offerTop(TopList& t, const double* bound, int p) {
    if (bound[p] > _mm256_cvtsd_f64(t.least)) enterTop(t, bound[p], p);
}

// The same as topByBoundGeneric with the list in registers; over a run of slots, 4 members at a time
// are passed over while none can enter.
__attribute__((target("avx2"))) int topByBoundAvx2(const std::vector<int>& members, bool run,
                                                   const double* bound, int* top) {
    if (members.empty()) return 0;
    TopList t;
    t.value[0] = t.value[1] = t.least = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    t.member[0] = t.member[1] = _mm256_set1_pd(-1.0);
    if (!run) {
        for (int p : members) offerTop(t, bound, p);
    } else {
        const int last = members.back() + 1;
        // The least of the largest bounds of 8 interleaved parts of the run: at least 8 members reach it,
        // so no member below it is listed, and it is passed over without a step of the list.
        __m256d largest0 = t.least, largest1 = t.least;
        int p = members.front();
        for (; p + 8 <= last; p += 8) {
            largest0 = _mm256_max_pd(largest0, _mm256_loadu_pd(bound + p));
            largest1 = _mm256_max_pd(largest1, _mm256_loadu_pd(bound + p + 4));
        }
        __m256d least = _mm256_min_pd(largest0, largest1);
        least = _mm256_min_pd(least, _mm256_permute4x64_pd(least, 0x4e));
        least = _mm256_min_pd(least, _mm256_permute_pd(least, 5));
        const double below = _mm256_cvtsd_f64(least);
        p = members.front();
        for (; p + 4 <= last; p += 4) {
            const __m256d b = _mm256_loadu_pd(bound + p);
            if (!_mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(b, t.least, _CMP_GT_OQ),
                                                  _mm256_cmp_pd(b, least, _CMP_GE_OQ))))
                continue;
            for (int w = 0; w < 4; ++w)
                if (bound[p + w] >= below) offerTop(t, bound, p + w);
        }
        for (; p < last; ++p) offerTop(t, bound, p);
    }
    alignas(32) double listed[PrescanSize];
    _mm256_store_pd(listed, t.member[0]);
    _mm256_store_pd(listed + 4, t.member[1]);
    const int n = std::min<int>(PrescanSize, static_cast<int>(members.size()));
    for (int k = 0; k < n; ++k) top[k] = static_cast<int>(listed[k]);
    return n;
}

}  // namespace

void memberBounds(const TransmissionSums& s, const std::vector<int>& members, bool run, const double* max1,
                  const double* max2, double* bound) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? memberBoundsAvx2 : memberBoundsGeneric)(s, members, run, max1, max2, bound);
}

// The largest value of row over the members (a maximum is exact in any order).
double largestOf(const double* row, const std::vector<int>& members, bool run) {
    if (members.empty()) return 0.0;
    if (!run) {
        double m = 0.0;
        for (int p : members) m = std::max(m, row[p]);
        return m;
    }
    double m[4] = {0, 0, 0, 0};
    const int last = members.back() + 1;
    int p = members.front();
    for (; p + 4 <= last; p += 4)
        for (int w = 0; w < 4; ++w) m[w] = row[p + w] > m[w] ? row[p + w] : m[w];
    for (; p < last; ++p) m[0] = row[p] > m[0] ? row[p] : m[0];
    return std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
}

void aliveMembers(const std::vector<int>& members, bool run, const double* bound, double firstBest,
                  std::vector<int>& alive) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? aliveMembersAvx2 : aliveMembersGeneric)(members, run, bound, firstBest, alive);
}

int topByBound(const std::vector<int>& members, bool run, const double* bound, int* top) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return (avx2 ? topByBoundAvx2 : topByBoundGeneric)(members, run, bound, top);
}

}  // namespace kivra::pairsearch
