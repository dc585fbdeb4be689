#include "allocation/pair_search.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "allocation/pair_candidates.h"
#include "allocation/pair_kernel.h"

namespace kivra {

using candidates::cannotChange;
using candidates::DuplicateTest;
using candidates::duplicateTest;
using candidates::FirstScan;
using candidates::offerIfUseful;
using candidates::threshold;

namespace {

// The screening of a row in the form for this machine, chosen once.
PairRowAbove screenRowForThisMachine() {
    static const PairRowAbove chosen = pairRowAboveForThisMachine();
    return chosen;
}

constexpr int PrescanSize = 8;
// Relative margin of a bound formed in another order than the likelihood: far above the rounding of a
// few hundred operations, far below any gap that matters to the search.
constexpr double BoundMargin = 1e-9;

bool isDefined(const GenotypeCell& c) {
    return !(c.allele1 == 0 && c.allele2 == 0);
}

// The likelihoods of the pairs (rows[x], columns[y]), x < n, y < m (with triangle only y > x), into
// value[x * PrescanSize + y], in the formula's order over the kept loci; the sums of the parents are
// read once per locus.
void prescanValues(const TransmissionSums& s, const int* rows, int n, const int* columns, int m,
                   bool triangle, double* value) {
    double r1[PrescanSize], r2[PrescanSize], c1[PrescanSize], c2[PrescanSize];
    for (int i = 0; i < PrescanSize * PrescanSize; ++i) value[i] = 1.0;
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const double* t1 = s.first[k];
        const double* t2 = s.second[k];
        for (int x = 0; x < n; ++x) {
            r1[x] = t1[rows[x]];
            r2[x] = t2[rows[x]];
        }
        for (int y = 0; y < m; ++y) {
            c1[y] = t1[columns[y]];
            c2[y] = t2[columns[y]];
        }
        for (int x = 0; x < n; ++x)
            for (int y = triangle ? x + 1 : 0; y < m; ++y) {
                const double factor = r1[x] * c2[y] + r2[x] * c1[y];
                value[x * PrescanSize + y] = factor * value[x * PrescanSize + y];
            }
    }
}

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

// The same; over a run of slots, 4 members at a time are passed over while none can enter.
__attribute__((target("avx2"))) int topByBoundAvx2(const std::vector<int>& members, bool run,
                                                   const double* bound, int* top) {
    if (!run || members.empty()) return topByBoundGeneric(members, run, bound, top);
    int n = 0;
    double least = 0.0;
    const int last = members.back() + 1;
    int p = members.front();
    while (p < last) {
        if (n == PrescanSize && p + 4 <= last) {
            const __m256d above =
                _mm256_cmp_pd(_mm256_loadu_pd(bound + p), _mm256_set1_pd(least), _CMP_GT_OQ);
            if (_mm256_movemask_pd(above))
                for (int w = 0; w < 4; ++w) offerTop(p + w, bound, top, n, least);
            p += 4;
            continue;
        }
        offerTop(p++, bound, top, n, least);
    }
    return n;
}

int topByBound(const std::vector<int>& members, bool run, const double* bound, int* top) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return (avx2 ? topByBoundAvx2 : topByBoundGeneric)(members, run, bound, top);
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
    alive.resize(members.size());
    int* out = alive.data();
    int n = 0;
    const int last = members.back() + 1;
    int p = members.front();
    const __m256d zero = _mm256_setzero_pd(), floor = _mm256_set1_pd(firstBest);
    for (; p + 4 <= last; p += 4) {
        const __m256d b = _mm256_loadu_pd(bound + p);
        int mask = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(b, zero, _CMP_GT_OQ), _mm256_cmp_pd(b, floor, _CMP_GE_OQ)));
        for (; mask; mask &= mask - 1) out[n++] = p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    for (; p < last; ++p)
        if (bound[p] > 0.0 && bound[p] >= firstBest) out[n++] = p;
    alive.resize(static_cast<std::size_t>(n));
}

void aliveMembers(const std::vector<int>& members, bool run, const double* bound, double firstBest,
                  std::vector<int>& alive) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? aliveMembersAvx2 : aliveMembersGeneric)(members, run, bound, firstBest, alive);
}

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

// The members' sums per kept locus, one row of `stride` values per locus (a multiple of 4 with room for a
// block of 32 partners from the last one, the rest 0), and the largest of each row into max1/max2.
std::size_t pack(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& packed1,
                 std::vector<double>& packed2, double* max1, double* max2) {
    const std::size_t n = members.size();
    const std::size_t stride = (n + 31 + 3) / 4 * 4;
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

}  // namespace

void computeTransmissions(const ParentageData& data, const Individual& offspring, int parentBegin,
                          int parentEnd, TransmissionSums& s) {
    s.parentBegin = parentBegin;
    s.parentCount = std::max(parentEnd - parentBegin, 0);
    s.loci.clear();
    for (int l = 0; l < data.locusCount; ++l)
        if (isDefined(offspring.genotypes[l])) s.loci.push_back(l);
    const std::size_t count = static_cast<std::size_t>(s.parentCount);
    s.made.resize(std::max<std::size_t>(1, 2 * s.loci.size() * count));
    s.first.resize(s.loci.size());
    s.second.resize(s.loci.size());
    s.rowNumbers.assign(2 * s.loci.size(), -1);
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const int l = s.loci[k];
        const GenotypeCell& o = offspring.genotypes[l];
        double* t1 = s.made.data() + 2 * k * count;
        double* t2 = t1 + count;
        transmissionRow(data, l, o.index1, parentBegin, s.parentCount, t1);
        transmissionRow(data, l, o.index2, parentBegin, s.parentCount, t2);
        s.first[k] = t1;
        s.second[k] = t2;
    }
}

void computeTransmissions(ParentageData& data, const Individual& offspring, int parentBegin, int parentEnd) {
    for (int p = parentBegin; p < parentEnd; ++p) {
        for (int l = 0; l < data.locusCount; ++l) {
            GenotypeCell& c = data.individuals[p]->genotypes[l];
            const GenotypeCell& o = offspring.genotypes[l];
            if (o.allele1 == 0 && o.allele2 == 0) {
                c.transmission1 = 1.0;
                c.transmission2 = 0.5;
                continue;
            }
            const LocusModel& m = *data.locusModels[l];
            c.transmission1 = m.at(c.index2, o.index1) + m.at(c.index1, o.index1);
            c.transmission2 = m.at(c.index2, o.index2) + m.at(c.index1, o.index2);
        }
    }
}

PairSearchPass::PairSearchPass(const ParentageData& data, PairGroups groups,
                               const std::vector<const Individual*>& offspring)
    : data_(data), groups_(std::move(groups)) {
    if (groups_.sexed) {
        parentCount_ = data.femaleEnd;
    } else {
        for (const Group& g : groups_.groups) parentCount_ = std::max(parentCount_, g.end);
    }
    auto membersOf = [&](Group g) {
        MemberSet set;
        for (int slot = std::max(g.begin, 0); slot < std::min(g.end, parentCount_); ++slot)
            if (!data.individuals[slot]->isSeparator()) set.members.push_back(slot);
        set.run = set.members.empty() ||
                  set.members.back() - set.members.front() + 1 == static_cast<int>(set.members.size());
        return set;
    };
    if (groups_.sexed) {
        const std::size_t count = std::min(groups_.groups.size(), groups_.femaleGroups.size());
        for (std::size_t g = 0; g < count; ++g) {
            sets_.push_back(membersOf(groups_.groups[g]));
            sets_.push_back(membersOf(groups_.femaleGroups[g]));
        }
    } else {
        for (const Group& g : groups_.groups) sets_.push_back(membersOf(g));
    }

    // The rows the offspring's alleles select, with the largest sums of every member set.
    std::vector<std::uint8_t> wanted(static_cast<std::size_t>(data.locusCount) * MaxAllelesPerLocus, 0);
    for (const Individual* o : offspring)
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& c = o->genotypes[l];
            if (!isDefined(c)) continue;
            for (int position : {c.index1, c.index2})
                if (position >= 0 && position < MaxAllelesPerLocus)
                    wanted[static_cast<std::size_t>(l) * MaxAllelesPerLocus + position] = 1;
        }
    table_.build(data, parentCount_, wanted);
    const std::size_t rows = static_cast<std::size_t>(table_.rowCount());
    largest_.assign(sets_.size() * rows, 0.0);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t set = 0; set < sets_.size(); ++set)
            largest_[set * rows + r] =
                largestOf(table_.row(static_cast<int>(r)), sets_[set].members, sets_[set].run);
}

// One offspring's search over the pass's groups.
class PairSearchPass::Search {
  public:
    Search(const PairSearchPass& pass, const Individual& offspring, PairSearchScratch& scratch)
        : pass_(pass), sc_(scratch), s_(scratch.sums) {
        makeSums(offspring);
    }

    PairSearchResult run();

  private:
    void makeSums(const Individual& offspring);
    // The largest first (side 0) and second (side 1) sums of a member set, per kept locus.
    double* largest(std::size_t set, int side) { return sc_.maxima.data() + (2 * set + side) * loci_; }
    void setLargest();
    void scanGroup(std::size_t rows, std::size_t partners, double firstBest);
    void scanRow(int x, const std::vector<int>& partnerList, std::size_t stride, int begin);

    const PairSearchPass& pass_;
    PairSearchScratch& sc_;
    TransmissionSums& s_;
    std::size_t loci_ = 1;  // kept loci, at least 1 for the layout of the scratch
    PairSearchResult result_;
    DuplicateTest test_ = DuplicateTest::None;
    bool track_ = false;
    // A likelihood the final threshold is known to reach (that of the first scan): no pair below it can
    // change the candidates, even before the scan has met one.
    double floor_ = 0.0;
    const PairRowAbove screenRow = screenRowForThisMachine();
};

void PairSearchPass::Search::makeSums(const Individual& offspring) {
    const TransmissionTable& table = pass_.table_;
    const int parents = pass_.parentCount_;
    s_.parentBegin = 0;
    s_.parentCount = parents;
    s_.loci.clear();
    for (int l = 0; l < pass_.data_.locusCount; ++l)
        if (isDefined(offspring.genotypes[l])) s_.loci.push_back(l);
    const std::size_t loci = s_.loci.size();
    loci_ = std::max<std::size_t>(1, loci);
    const std::size_t count = static_cast<std::size_t>(parents);
    s_.first.resize(loci);
    s_.second.resize(loci);
    s_.rowNumbers.resize(2 * loci);
    // Rows the table does not hold are made here; the storage is sized first so that no pointer moves.
    std::size_t missing = 0;
    for (std::size_t k = 0; k < loci; ++k) {
        const GenotypeCell& o = offspring.genotypes[s_.loci[k]];
        s_.rowNumbers[2 * k] = table.rowNumber(s_.loci[k], o.index1);
        s_.rowNumbers[2 * k + 1] = table.rowNumber(s_.loci[k], o.index2);
        missing += (s_.rowNumbers[2 * k] < 0) + (s_.rowNumbers[2 * k + 1] < 0);
    }
    if (s_.made.size() < missing * count) s_.made.resize(missing * count);
    double* next = s_.made.data();
    for (std::size_t k = 0; k < loci; ++k) {
        const int l = s_.loci[k];
        const GenotypeCell& o = offspring.genotypes[l];
        for (int side = 0; side < 2; ++side) {
            const int r = s_.rowNumbers[2 * k + side];
            const double* row = nullptr;
            if (r >= 0) {
                row = table.row(l, side == 0 ? o.index1 : o.index2);
            } else {
                transmissionRow(pass_.data_, l, side == 0 ? o.index1 : o.index2, 0, parents, next);
                row = next;
                next += count;
            }
            (side == 0 ? s_.first : s_.second)[k] = row;
        }
    }
}

void PairSearchPass::Search::setLargest() {
    const std::size_t sets = pass_.sets_.size();
    if (sc_.maxima.size() < 2 * loci_ * sets) sc_.maxima.resize(2 * loci_ * sets);
    const std::size_t rows = static_cast<std::size_t>(pass_.table_.rowCount());
    for (std::size_t set = 0; set < sets; ++set) {
        const MemberSet& members = pass_.sets_[set];
        for (std::size_t k = 0; k < s_.loci.size(); ++k)
            for (int side = 0; side < 2; ++side) {
                const int r = s_.rowNumbers[2 * k + side];
                largest(set, side)[k] = r >= 0 ? pass_.largest_[set * rows + r]
                                               : largestOf(side == 0 ? s_.row1(static_cast<int>(k))
                                                                     : s_.row2(static_cast<int>(k)),
                                                           members.members, members.run);
            }
    }
}

PairSearchResult PairSearchPass::Search::run() {
    const PairGroups& groups = pass_.groups_;
    test_ = duplicateTest(groups.duplicatePairTest, !groups.sexed);
    track_ = groups.trackRunnerUp;
    const std::size_t parents = std::max<std::size_t>(1, static_cast<std::size_t>(pass_.parentCount_));
    if (sc_.bound.size() < parents) sc_.bound.resize(parents);
    if (sc_.own1.size() < loci_) {
        sc_.own1.resize(loci_);
        sc_.own2.resize(loci_);
        sc_.rest.resize(loci_);
        sc_.aliveLargest.resize(2 * loci_);
    }
    setLargest();

    // Bounds of every parent with the partners of its group, and a first best from the most promising
    // parents of each group.
    const std::vector<MemberSet>& sets = pass_.sets_;
    const std::size_t step = groups.sexed ? 2 : 1;
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const std::size_t partners = groups.sexed ? set ^ 1u : set;
        memberBounds(s_, sets[set].members, sets[set].run, largest(partners, 0), largest(partners, 1),
                     sc_.bound.data());
    }
    FirstScan first(pass_.data_, test_, track_, sc_.firstPairs);
    int top[PrescanSize], topPartners[PrescanSize];
    for (std::size_t g = 0; g < sets.size(); g += step) {
        const int n = topByBound(sets[g].members, sets[g].run, sc_.bound.data(), top);
        double value[PrescanSize * PrescanSize];
        if (groups.sexed) {
            const int m = topByBound(sets[g + 1].members, sets[g + 1].run, sc_.bound.data(), topPartners);
            prescanValues(s_, top, n, topPartners, m, false, value);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < m; ++y) first.offer(value[x * PrescanSize + y], top[x], topPartners[y]);
            continue;
        }
        // A pair's factors are the same in either order of its two parents.
        prescanValues(s_, top, n, top, n, true, value);
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y)
                first.offer(value[x * PrescanSize + y], std::min(top[x], top[y]), std::max(top[x], top[y]));
    }
    const double firstBest = first.floor();
    floor_ = firstBest;

    for (std::size_t g = 0; g < sets.size(); g += step) scanGroup(g, groups.sexed ? g + 1 : g, firstBest);
    return result_;
}

// Only pairs strictly below the final best may be skipped: a parent whose bound is below a likelihood
// already met has no pair that can become or tie a candidate.
void PairSearchPass::Search::scanGroup(std::size_t rows, std::size_t partners, double firstBest) {
    const std::vector<MemberSet>& sets = pass_.sets_;
    const double* bound = sc_.bound.data();
    const bool sameSet = rows == partners;
    aliveMembers(sets[rows].members, sets[rows].run, bound, firstBest, sc_.alive);
    if (sameSet)
        sc_.aliveFemales.clear();
    else
        aliveMembers(sets[partners].members, sets[partners].run, bound, firstBest, sc_.aliveFemales);
    const std::vector<int>& partnerList = sameSet ? sc_.alive : sc_.aliveFemales;
    if (sc_.alive.empty() || partnerList.empty()) return;

    // The largest sums of the alive partners: the rows' bounds with them are tighter.
    double* max1 = sc_.aliveLargest.data();
    double* max2 = max1 + loci_;
    const std::size_t stride = pack(s_, partnerList, sc_.packed1, sc_.packed2, max1, max2);
    if (sameSet) {
        if (sc_.rowRest.size() < loci_ * stride) sc_.rowRest.resize(loci_ * stride);
        if (sc_.rowAfter.size() < stride) sc_.rowAfter.resize(stride);
        rowBounds(sc_.packed1.data(), sc_.packed2.data(), stride, s_.loci.size(), max1, max2,
                  sc_.rowRest.data(), sc_.rowAfter.data());
    }
    const std::size_t count = partnerList.size() + 8;
    if (sc_.hits.size() < count) {
        sc_.hits.resize(count);
        sc_.row.resize(count);
    }
    const int n = static_cast<int>(sc_.alive.size());
    for (int x = 0; x < n; ++x) {
        if (sameSet && x + 1 == n) break;
        if (cannotChange(result_, bound[sc_.alive[x]], track_)) continue;
        scanRow(x, partnerList, stride, sameSet ? x + 1 : 0);
    }
}

// Offers every pair of alive parent number x with the packed partners [begin, end) that can still
// change the candidates.
void PairSearchPass::Search::scanRow(int x, const std::vector<int>& partnerList, std::size_t stride,
                                     int begin) {
    const int end = static_cast<int>(partnerList.size());
    if (begin >= end) return;
    const int loci = static_cast<int>(s_.loci.size());
    const int a = sc_.alive[x];
    const double* max1 = sc_.aliveLargest.data();
    const double* max2 = max1 + loci_;
    int found = 0;
    double* enough = sc_.rest.data();
    const double least = std::max(threshold(result_, track_), floor_);
    // Within one member set the row is a packed partner: its sums and bounds were made for every row.
    if (&partnerList == &sc_.alive) {
        const double after = sc_.rowAfter[x];
        if (after < least || (candidates::settled(result_) && after <= result_.bestLikelihood)) return;
        // The margin of the bound also covers the rounding of the quotient.
        const double* rest = sc_.rowRest.data() + x;
        for (int k = 0; k < loci; ++k) enough[k] = least / rest[k * stride];
        found = screenRow(sc_.packed1.data(), sc_.packed2.data(), stride, sc_.packed1.data() + x,
                          sc_.packed2.data() + x, stride, enough, loci, begin, end, least, sc_.hits.data(),
                          sc_.row.data());
    } else {
        double after = 1.0 + BoundMargin;  // the bound of the factors of the loci after k
        for (int k = loci - 1; k >= 0; --k) {
            sc_.own1[k] = s_.row1(k)[a];
            sc_.own2[k] = s_.row2(k)[a];
            enough[k] = after;
            after = (sc_.own1[k] * max2[k] + sc_.own2[k] * max1[k]) * after;
        }
        if (after < least || (candidates::settled(result_) && after <= result_.bestLikelihood)) return;
        for (int k = 0; k < loci; ++k) enough[k] = least / enough[k];
        found = screenRow(sc_.packed1.data(), sc_.packed2.data(), stride, sc_.own1.data(), sc_.own2.data(), 1,
                          enough, loci, begin, end, least, sc_.hits.data(), sc_.row.data());
    }
    sc_.pairLociEvaluated += static_cast<long long>(end - begin) * loci;
    for (int h = 0; h < found; ++h)
        offerIfUseful(result_, pass_.data_, sc_.row[h], a, partnerList[sc_.hits[h]], test_, track_);
}

// KIVRA_REFERENCE_SEARCH=1 makes every search the full scan of every pair, for the benchmarks that
// compare the search with the straightforward algorithm (the full scan writes the transmission sums
// into the shared records, so one scan runs at a time).
bool referenceSearch() {
    static const bool on = [] {
        const char* v = std::getenv("KIVRA_REFERENCE_SEARCH");
        return v && std::string_view(v) == "1";
    }();
    return on;
}

PairSearchResult PairSearchPass::search(const Individual& offspring, PairSearchScratch& scratch) const {
    if (referenceSearch()) {
        static std::mutex oneAtATime;
        const std::lock_guard<std::mutex> lock(oneAtATime);
        if (groups_.sexed)
            return fullScanSexed(data_, offspring, groups_.groups, groups_.femaleGroups,
                                 groups_.duplicatePairTest, groups_.trackRunnerUp);
        return fullScanNonSexed(data_, offspring, groups_.groups, groups_.duplicatePairTest,
                                groups_.trackRunnerUp);
    }
    return Search(*this, offspring, scratch).run();
}

PairSearchResult searchPairsNonSexed(const ParentageData& data, const Individual& offspring,
                                     const std::vector<Group>& groups, PairSearchScratch& scratch,
                                     bool duplicatePairTest, bool trackRunnerUp) {
    const PairSearchPass pass(data, {false, groups, {}, duplicatePairTest, trackRunnerUp}, {&offspring});
    return pass.search(offspring, scratch);
}

PairSearchResult searchPairsSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& maleGroups,
                                  const std::vector<Group>& femaleGroups, PairSearchScratch& scratch,
                                  bool duplicatePairTest, bool trackRunnerUp) {
    const PairSearchPass pass(data, {true, maleGroups, femaleGroups, duplicatePairTest, trackRunnerUp},
                              {&offspring});
    return pass.search(offspring, scratch);
}

void storeSearchResult(Individual& offspring, const PairSearchResult& r) {
    offspring.candidateCount = r.candidateCount;
    offspring.candidatePairs = r.candidatePairs;
    offspring.tooManyPairs = r.tooManyPairs;
    offspring.candidateLikelihood = r.bestLikelihood;
    offspring.runnerUpLikelihood = r.runnerUp;
    offspring.parentLod1 = 0.0;
    offspring.parentLod2 = 0.0;
}

}  // namespace kivra
