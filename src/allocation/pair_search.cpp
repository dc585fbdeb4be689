#include "allocation/pair_search.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "allocation/pair_candidates.h"
#include "allocation/pair_kernel.h"
#include "allocation/pair_search_steps.h"

namespace kivra {

using candidates::cannotChange;
using candidates::DuplicateTest;
using candidates::duplicateTest;
using candidates::FirstScan;
using candidates::offerIfUseful;
using candidates::threshold;
using pairsearch::aliveMembers;
using pairsearch::BoundMargin;
using pairsearch::isDefined;
using pairsearch::largestOf;
using pairsearch::memberBounds;
using pairsearch::pack;
using pairsearch::PrescanSize;
using pairsearch::rowBounds;
using pairsearch::topByBound;

namespace {

// The screening of a row in the form for this machine, chosen once.
PairRowAbove screenRowForThisMachine() {
    static const PairRowAbove chosen = pairRowAboveForThisMachine();
    return chosen;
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

// The same, the 8 columns of a row 4 at a time (every product and sum rounded on its own as above); with
// triangle the rows from 4 on make only their last 4 columns.
__attribute__((target("avx2"))) void prescanValuesAvx2(const TransmissionSums& s, const int* rows, int n,
                                                       const int* columns, int m, bool triangle,
                                                       double* value) {
    static_assert(PrescanSize == 8);
    __m256d v[PrescanSize][2];
    for (int x = 0; x < PrescanSize; ++x) v[x][0] = v[x][1] = _mm256_set1_pd(1.0);
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const double* t1 = s.first[k];
        const double* t2 = s.second[k];
        alignas(32) double c1[PrescanSize] = {}, c2[PrescanSize] = {};
        for (int y = 0; y < m; ++y) {
            c1[y] = t1[columns[y]];
            c2[y] = t2[columns[y]];
        }
        const __m256d c1a = _mm256_load_pd(c1), c1b = _mm256_load_pd(c1 + 4);
        const __m256d c2a = _mm256_load_pd(c2), c2b = _mm256_load_pd(c2 + 4);
        const int full = triangle ? std::min(n, 4) : n;
        for (int x = 0; x < full; ++x) {
            const __m256d r1 = _mm256_set1_pd(t1[rows[x]]), r2 = _mm256_set1_pd(t2[rows[x]]);
            v[x][0] = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r1, c2a), _mm256_mul_pd(r2, c1a)), v[x][0]);
            v[x][1] = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r1, c2b), _mm256_mul_pd(r2, c1b)), v[x][1]);
        }
        // Row 7 has no column after it.
        for (int x = full; x < std::min(n, PrescanSize - 1); ++x) {
            const __m256d r1 = _mm256_set1_pd(t1[rows[x]]), r2 = _mm256_set1_pd(t2[rows[x]]);
            v[x][1] = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r1, c2b), _mm256_mul_pd(r2, c1b)), v[x][1]);
        }
    }
    for (int x = 0; x < n; ++x) {
        _mm256_storeu_pd(value + x * PrescanSize, v[x][0]);
        _mm256_storeu_pd(value + x * PrescanSize + 4, v[x][1]);
    }
}

void prescan(const TransmissionSums& s, const int* rows, int n, const int* columns, int m, bool triangle,
             double* value) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        prescanValuesAvx2(s, rows, n, columns, m, triangle, value);
    else
        prescanValues(s, rows, n, columns, m, triangle, value);
}

}  // namespace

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
    bool useClasses(bool sameSet, const std::vector<int>& partnerList, std::size_t stride);
    void scanRowsByClass(std::size_t stride);
    void packPartners(const std::vector<int>& partnerList);
    void scanRow(int x, const std::vector<int>& partnerList, std::size_t stride, int begin);
    int scanRowByClass(int x, const std::vector<int>& partnerList, std::size_t stride, int begin,
                       double least);
    int scanRowFrom(const std::vector<int>& partnerList, std::size_t stride, int begin, double least,
                    const double* own1, const double* own2, std::size_t ownStride);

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
    bool classes_ = false;  // the group's rows are screened by classes (see pairsearch::ClassScreen)
    bool packed_ = false;   // the partners' sums are packed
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
            prescan(s_, top, n, topPartners, m, false, value);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < m; ++y) first.offer(value[x * PrescanSize + y], top[x], topPartners[y]);
            continue;
        }
        // A pair's factors are the same in either order of its two parents.
        prescan(s_, top, n, top, n, true, value);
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

    const double* max1 = sc_.aliveLargest.data();
    const double* max2 = max1 + loci_;
    const std::size_t stride = pairsearch::packedStride(partnerList.size());
    classes_ = useClasses(sameSet, partnerList, stride);
    packed_ = false;
    // Screened by classes, the partners' sums are packed only for a row the classes cannot screen.
    if (!classes_) packPartners(partnerList);
    if (sameSet && !classes_) {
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
    if (classes_ && sameSet) return scanRowsByClass(stride);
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
    int found = 0;
    double* enough = sc_.rest.data();
    const double least = std::max(threshold(result_, track_), floor_);
    if (classes_) {
        found = scanRowByClass(x, partnerList, stride, begin, least);
    } else if (&partnerList == &sc_.alive) {
        // Within one member set the row is a packed partner: its sums and bounds were made for every row.
        const double after = sc_.rowAfter[x];
        if (after < least || (candidates::settled(result_) && after <= result_.bestLikelihood)) return;
        // The margin of the bound also covers the rounding of the quotient.
        const double* rest = sc_.rowRest.data() + x;
        for (int k = 0; k < loci; ++k) enough[k] = least / rest[k * stride];
        found = screenRow(sc_.packed1.data(), sc_.packed2.data(), stride, sc_.packed1.data() + x,
                          sc_.packed2.data() + x, stride, enough, loci, begin, end, least, sc_.hits.data(),
                          sc_.row.data());
    } else {
        for (int k = 0; k < loci; ++k) {
            sc_.own1[k] = s_.row1(k)[a];
            sc_.own2[k] = s_.row2(k)[a];
        }
        found = scanRowFrom(partnerList, stride, begin, least, sc_.own1.data(), sc_.own2.data(), 1);
    }
    sc_.pairLociEvaluated += static_cast<long long>(end - begin) * loci;
    for (int h = 0; h < found; ++h)
        offerIfUseful(result_, pass_.data_, sc_.row[h], a, partnerList[sc_.hits[h]], test_, track_);
}

// Whether the rows of the group are screened by classes: on this machine, with the classes of every
// kept locus tabled and few, and a likelihood to reach above 0.
bool PairSearchPass::Search::useClasses(bool sameSet, const std::vector<int>& partnerList,
                                        std::size_t stride) {
    using pairsearch::ClassScreen;
    // A few partners are screened faster by their bounds than the classes are made.
    constexpr std::size_t FewestPartners = 40;
    if (!ClassScreen::available() || partnerList.size() < FewestPartners || s_.loci.empty() ||
        s_.loci.size() > static_cast<std::size_t>(MaxLoci))
        return false;
    const TransmissionTable& table = pass_.table_;
    if (!ClassScreen::classify(table, s_, partnerList.data(), partnerList.size(), stride, sc_.partnerClasses,
                               sc_.partnerPresent))
        return false;
    if (!sameSet && !ClassScreen::classify(table, s_, sc_.alive.data(), sc_.alive.size(),
                                           sc_.alive.size() + 32, sc_.rowClasses, sc_.rowPresent))
        return false;
    ClassScreen& screen = sc_.classScreen;
    screen.prepare(table, s_, sameSet ? sc_.partnerPresent : sc_.rowPresent, sc_.partnerPresent);
    if (!screen.setScale(std::max(threshold(result_, track_), floor_))) return false;
    if (sameSet)
        screen.setRowLevels(sc_.partnerClasses.data(), stride, sc_.alive.size());
    else
        screen.setRowLevels(sc_.rowClasses.data(), sc_.alive.size() + 32, sc_.alive.size());
    return true;
}

// Within one member set screened by classes: offers every pair of the alive members that can still
// change the candidates, row by row in pair order.
void PairSearchPass::Search::scanRowsByClass(std::size_t stride) {
    pairsearch::ClassScreen& screen = sc_.classScreen;
    const double* bound = sc_.bound.data();
    const int* alive = sc_.alive.data();
    const std::uint8_t* classes = sc_.partnerClasses.data();
    const int n = static_cast<int>(sc_.alive.size());
    const int loci = static_cast<int>(s_.loci.size());
    for (int x = 0; x + 1 < n; ++x) {
        if (cannotChange(result_, bound[alive[x]], track_)) continue;
        const double least = std::max(threshold(result_, track_), floor_);
        const int limit = screen.limit(x, least);
        if (limit < 0) continue;
        int found = 0;
        if (limit < 255) {
            found = screen.screen(classes, stride, classes + x, stride, limit, x + 1, n, s_.first.data(),
                                  s_.second.data(), alive, alive[x], least, sc_.hits.data(), sc_.row.data());
        } else {
            packPartners(sc_.alive);
            found = scanRowFrom(sc_.alive, stride, x + 1, least, sc_.packed1.data() + x,
                                sc_.packed2.data() + x, stride);
        }
        sc_.pairLociEvaluated += static_cast<long long>(n - x - 1) * loci;
        for (int h = 0; h < found; ++h)
            offerIfUseful(result_, pass_.data_, sc_.row[h], alive[x], alive[sc_.hits[h]], test_, track_);
    }
}

// The partners' sums packed per kept locus, and their largest sums (with which the rows' bounds are
// tighter), once per group.
void PairSearchPass::Search::packPartners(const std::vector<int>& partnerList) {
    if (packed_) return;
    double* max1 = sc_.aliveLargest.data();
    pack(s_, partnerList, sc_.packed1, sc_.packed2, max1, max1 + loci_);
    packed_ = true;
}

// The pairs of alive row x with the partners [begin, end) that reach least, screened by
// classes; a row whose levels cannot rule out pairs is screened by its bounds.
int PairSearchPass::Search::scanRowByClass(int x, const std::vector<int>& partnerList, std::size_t stride,
                                           int begin, double least) {
    const int limit = sc_.classScreen.limit(x, least);
    if (limit < 0) return 0;
    const int a = sc_.alive[x];
    if (limit < 255)
        return sc_.classScreen.screen(sc_.partnerClasses.data(), stride, sc_.rowClasses.data() + x,
                                      sc_.alive.size() + 32, limit, begin,
                                      static_cast<int>(partnerList.size()), s_.first.data(), s_.second.data(),
                                      partnerList.data(), a, least, sc_.hits.data(), sc_.row.data());
    packPartners(partnerList);
    for (std::size_t k = 0; k < s_.loci.size(); ++k) {
        sc_.own1[k] = s_.first[k][a];
        sc_.own2[k] = s_.second[k][a];
    }
    return scanRowFrom(partnerList, stride, begin, least, sc_.own1.data(), sc_.own2.data(), 1);
}

// The pairs of a row (its sums own1[k * ownStride], own2[k * ownStride]) with the packed partners
// [begin, end) that reach least, screened by the bounds from the partners' largest sums.
int PairSearchPass::Search::scanRowFrom(const std::vector<int>& partnerList, std::size_t stride, int begin,
                                        double least, const double* own1, const double* own2,
                                        std::size_t ownStride) {
    const int loci = static_cast<int>(s_.loci.size());
    const double* max1 = sc_.aliveLargest.data();
    const double* max2 = max1 + loci_;
    double* enough = sc_.rest.data();
    double after = 1.0 + BoundMargin;  // the bound of the factors of the loci after k
    for (int k = loci - 1; k >= 0; --k) {
        enough[k] = after;
        after = (own1[k * ownStride] * max2[k] + own2[k * ownStride] * max1[k]) * after;
    }
    if (after < least || (candidates::settled(result_) && after <= result_.bestLikelihood)) return 0;
    for (int k = 0; k < loci; ++k) enough[k] = least / enough[k];
    return screenRow(sc_.packed1.data(), sc_.packed2.data(), stride, own1, own2, ownStride, enough, loci,
                     begin, static_cast<int>(partnerList.size()), least, sc_.hits.data(), sc_.row.data());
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

}  // namespace kivra
