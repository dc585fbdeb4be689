#include "allocation/pair_search.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "allocation/pair_kernel.h"

namespace kivra {
namespace {

constexpr int PrescanSize = 8;

bool isDefined(const GenotypeCell& c) {
    return !(c.allele1 == 0 && c.allele2 == 0);
}

// How a new pair of equal likelihood is compared with the stored ones by identifier.
enum class DuplicateTest { None, SameOrder, EitherOrder };

DuplicateTest duplicateTest(bool enabled, bool crossed) {
    if (!enabled) return DuplicateTest::None;
    return crossed ? DuplicateTest::EitherOrder : DuplicateTest::SameOrder;
}

bool samePair(const ParentageData& data, int a, int b, int storedA, int storedB, bool crossedAllowed) {
    const std::string& ia = data.individuals[a]->id;
    const std::string& ib = data.individuals[b]->id;
    const std::string& sa = data.individuals[storedA]->id;
    const std::string& sb = data.individuals[storedB]->id;
    if (ia == sa && ib == sb) return true;
    return crossedAllowed && ia == sb && ib == sa;
}

// Whether pair (a, b) is the stored pair (storedA, storedB) under the identifier test; without the test
// only the same records are the same pair.
bool sameAs(const ParentageData& data, int a, int b, int storedA, int storedB, DuplicateTest test) {
    if (test == DuplicateTest::None) return a == storedA && b == storedB;
    return samePair(data, a, b, storedA, storedB, test == DuplicateTest::EitherOrder);
}

// One step of the candidate rule for pair (a, b) of likelihood value. With trackRunnerUp it also keeps
// runnerUp, the best likelihood of a pair other than the first candidate pair.
void offerPair(PairSearchResult& r, const ParentageData& data, double value, int a, int b, DuplicateTest test,
               bool trackRunnerUp = false) {
    if (trackRunnerUp && value > 0.0 && r.candidateCount > 0) {
        const bool sameAsFirst = sameAs(data, a, b, r.candidatePairs[0], r.candidatePairs[1], test);
        // A better pair turns the first pair into the best other one (unless both are one pair).
        if (r.bestLikelihood < value) {
            if (!sameAsFirst) r.runnerUp = r.bestLikelihood;
        } else if (!sameAsFirst) {
            r.runnerUp = std::max(r.runnerUp, value);
        }
    }
    if (r.bestLikelihood < value) {
        r.candidatePairs.fill(0);
        r.candidatePairs[0] = a;
        r.candidatePairs[1] = b;
        r.candidateCount = 2;
        r.tooManyPairs = 0;
        r.bestLikelihood = value;
        return;
    }
    if (value != r.bestLikelihood || value == 0.0) return;
    if (test != DuplicateTest::None)
        for (int k = 0; k < r.candidateCount; k += 2)
            if (samePair(data, a, b, r.candidatePairs[k], r.candidatePairs[k + 1],
                         test == DuplicateTest::EitherOrder))
                return;
    if (r.candidateCount == 2 * MaxCandidatePairs) {
        r.tooManyPairs = 1;
        return;
    }
    r.candidatePairs[r.candidateCount] = a;
    r.candidatePairs[r.candidateCount + 1] = b;
    r.candidateCount += 2;
}

// Likelihood of one pair from the kept loci (k = index among kept loci), in the formula's order.
double pairValue(const TransmissionSums& s, int a, int b) {
    double value = 1.0;
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        const double factor = t1[a] * t2[b] + t2[a] * t1[b];
        value = factor * value;
    }
    return value;
}

// Upper bounds of every pair of each member with any partner whose sums are at most max1/max2,
// computed with the operations of the likelihood in the same order (rounding is monotone).
void memberBounds(const TransmissionSums& s, const std::vector<int>& members, bool run, const double* max1,
                  const double* max2, double* bound) {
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

// The largest value of row over the members (a maximum is exact in any order).
double rowMaximum(const double* row, const std::vector<int>& members, bool run) {
    if (members.empty()) return 0.0;
    if (!run) {
        double m = 0.0;
        for (int p : members) m = std::max(m, row[p]);
        return m;
    }
    const int first = members.front(), last = members.back() + 1;
    double a[4] = {0, 0, 0, 0};
    int p = first;
    for (; p + 4 <= last; p += 4)
        for (int w = 0; w < 4; ++w) a[w] = row[p + w] > a[w] ? row[p + w] : a[w];
    for (; p < last; ++p) a[0] = row[p] > a[0] ? row[p] : a[0];
    return std::max(std::max(a[0], a[1]), std::max(a[2], a[3]));
}

// The members with the highest bounds, at most PrescanSize, into top; their number.
int topByBound(const std::vector<int>& members, const double* bound, int* top) {
    int n = 0;
    for (int p : members) {
        if (n < PrescanSize) {
            int k = n++;
            for (; k > 0 && bound[top[k - 1]] < bound[p]; --k) top[k] = top[k - 1];
            top[k] = p;
        } else if (bound[p] > bound[top[n - 1]]) {
            int k = n - 1;
            for (; k > 0 && bound[top[k - 1]] < bound[p]; --k) top[k] = top[k - 1];
            top[k] = p;
        }
    }
    return n;
}

void pack(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& packed1,
          std::vector<double>& packed2) {
    const std::size_t n = members.size();
    const std::size_t loci = s.loci.size();
    if (packed1.size() < std::max<std::size_t>(1, n * loci)) {
        packed1.resize(std::max<std::size_t>(1, n * loci));
        packed2.resize(std::max<std::size_t>(1, n * loci));
    }
    for (std::size_t k = 0; k < loci; ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        double* p1 = packed1.data() + k * n;
        double* p2 = packed2.data() + k * n;
        for (std::size_t x = 0; x < n; ++x) {
            p1[x] = t1[members[x]];
            p2[x] = t2[members[x]];
        }
    }
}

// Scans the row of member a (packed position x) against partners [begin, end), offering every pair
// that can still change the candidates.
void scanRow(PairSearchResult& r, const ParentageData& data, const TransmissionSums& s,
             const std::vector<int>& firstMembers, int x, const std::vector<int>& partners, int begin,
             PairSearchScratch& sc, DuplicateTest test, bool trackRunnerUp) {
    const int end = static_cast<int>(partners.size());
    if (begin >= end) return;
    const int loci = static_cast<int>(s.loci.size());
    const int a = firstMembers[x];
    for (int k = 0; k < loci; ++k) {
        sc.own1[k] = s.row1(k)[a];
        sc.own2[k] = s.row2(k)[a];
    }
    double* row = sc.row.data();
    pairRowLikelihoods(sc.packed1.data(), sc.packed2.data(), partners.size(), sc.own1.data(), sc.own2.data(),
                       loci, begin, end, row);
    sc.pairLociEvaluated += static_cast<long long>(end - begin) * loci;
    for (int y = begin; y < end; ++y) {
        const double value = row[y];
        if (value <= 0.0 || value < (trackRunnerUp ? r.runnerUp : r.bestLikelihood)) continue;
        // Once five pairs are stored and a sixth tie was met, only a strictly better pair changes anything.
        const bool settled = r.tooManyPairs == 1 && r.candidateCount == 2 * MaxCandidatePairs;
        if (settled && value == r.bestLikelihood) continue;
        offerPair(r, data, value, s.parentBegin + a, s.parentBegin + partners[y], test, trackRunnerUp);
    }
}

// No pair of a row whose bound is below the best can change the candidates, nor one whose bound
// equals it once five pairs are stored and a sixth tie was met. When the runner-up is kept, only a
// bound below the runner-up rules a row out (once a sixth tie is met the runner-up is the best).
bool rowCannotChange(const PairSearchResult& r, double bound, bool trackRunnerUp) {
    const bool settled = r.tooManyPairs == 1 && r.candidateCount == 2 * MaxCandidatePairs;
    return bound < (trackRunnerUp ? r.runnerUp : r.bestLikelihood) || (settled && bound <= r.bestLikelihood);
}

// The pairs of the first scan of the most promising parents, and the likelihood the search starts from:
// their best, or with the runner-up kept the best of the pairs other than their best pair (of two
// different pairs one is not the final first pair, so the final runner-up is at least as likely).
class FirstScan {
  public:
    FirstScan(const ParentageData& data, DuplicateTest test, bool trackRunnerUp)
        : data_(data), test_(test), track_(trackRunnerUp) {}

    void offer(double value, int a, int b) {
        if (value > best_) {
            if (track_) pairs_.push_back({best_, bestA_, bestB_});
            best_ = value;
            bestA_ = a;
            bestB_ = b;
        } else if (track_) {
            pairs_.push_back({value, a, b});
        }
    }

    double floor() const {
        if (!track_) return best_;
        double second = 0.0;
        for (const auto& p : pairs_)
            if (p.value > second && !sameAs(data_, p.a, p.b, bestA_, bestB_, test_)) second = p.value;
        return second;
    }

  private:
    struct Pair {
        double value;
        int a, b;
    };
    const ParentageData& data_;
    DuplicateTest test_;
    bool track_;
    double best_ = 0.0;
    int bestA_ = -1, bestB_ = -1;
    std::vector<Pair> pairs_;
};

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

PairSearchPass::PairSearchPass(const ParentageData& data, PairGroups groups, const std::vector<int>* offspring)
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
    if (!offspring) return;
    // The rows the offspring's alleles select, with the largest sum of every member set.
    std::vector<std::uint8_t> wanted(static_cast<std::size_t>(data.locusCount) * MaxAllelesPerLocus, 0);
    for (int slot : *offspring) {
        const Individual& o = data.at(slot);
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& c = o.genotypes[l];
            if (!isDefined(c)) continue;
            for (int position : {c.index1, c.index2})
                if (position >= 0 && position < MaxAllelesPerLocus)
                    wanted[static_cast<std::size_t>(l) * MaxAllelesPerLocus + position] = 1;
        }
    }
    table_.build(data, parentCount_, wanted);
    tabled_ = true;
    const std::size_t rows = static_cast<std::size_t>(table_.rowCount());
    tableMaxima_.assign(sets_.size() * rows, 0.0);
    for (int l = 0; l < data.locusCount; ++l)
        for (int j = 0; j < MaxAllelesPerLocus; ++j) {
            const int r = table_.rowNumber(l, j);
            if (r < 0) continue;
            for (std::size_t set = 0; set < sets_.size(); ++set)
                tableMaxima_[set * rows + r] = rowMaximum(table_.row(l, j), sets_[set].members, sets_[set].run);
        }
}

void PairSearchPass::sums(const Individual& offspring, TransmissionSums& s) const {
    s.parentBegin = 0;
    s.parentCount = parentCount_;
    s.loci.clear();
    for (int l = 0; l < data_.locusCount; ++l)
        if (isDefined(offspring.genotypes[l])) s.loci.push_back(l);
    const std::size_t loci = s.loci.size();
    const std::size_t count = static_cast<std::size_t>(parentCount_);
    s.first.resize(loci);
    s.second.resize(loci);
    s.rowNumbers.resize(2 * loci);
    // Rows the table does not hold are made here; the storage is sized first so that no pointer moves.
    std::size_t missing = 0;
    for (std::size_t k = 0; k < loci; ++k) {
        const GenotypeCell& o = offspring.genotypes[s.loci[k]];
        s.rowNumbers[2 * k] = tabled_ ? table_.rowNumber(s.loci[k], o.index1) : -1;
        s.rowNumbers[2 * k + 1] = tabled_ ? table_.rowNumber(s.loci[k], o.index2) : -1;
        missing += (s.rowNumbers[2 * k] < 0) + (s.rowNumbers[2 * k + 1] < 0);
    }
    if (s.made.size() < missing * count) s.made.resize(missing * count);
    double* next = s.made.data();
    for (std::size_t k = 0; k < loci; ++k) {
        const int l = s.loci[k];
        const GenotypeCell& o = offspring.genotypes[l];
        for (int side = 0; side < 2; ++side) {
            const int r = s.rowNumbers[2 * k + side];
            const double* row = nullptr;
            if (r >= 0) {
                row = table_.row(l, side == 0 ? o.index1 : o.index2);
            } else {
                transmissionRow(data_, l, side == 0 ? o.index1 : o.index2, 0, parentCount_, next);
                row = next;
                next += count;
            }
            (side == 0 ? s.first : s.second)[k] = row;
        }
    }
}

void PairSearchPass::maxima(const TransmissionSums& s, std::size_t set, double* max1, double* max2) const {
    const std::size_t rows = static_cast<std::size_t>(table_.rowCount());
    for (std::size_t k = 0; k < s.loci.size(); ++k)
        for (int side = 0; side < 2; ++side) {
            const int r = s.rowNumbers[2 * k + side];
            (side == 0 ? max1 : max2)[k] =
                r >= 0 ? tableMaxima_[set * rows + r]
                       : rowMaximum(side == 0 ? s.row1(static_cast<int>(k)) : s.row2(static_cast<int>(k)),
                                    sets_[set].members, sets_[set].run);
        }
}

PairSearchResult PairSearchPass::search(const Individual& offspring, PairSearchScratch& sc) const {
    sums(offspring, sc.sums);
    const std::size_t loci = std::max<std::size_t>(1, sc.sums.loci.size());
    if (sc.own1.size() < loci) {
        sc.own1.resize(loci);
        sc.own2.resize(loci);
    }
    const std::size_t parents = std::max<std::size_t>(1, static_cast<std::size_t>(parentCount_));
    if (sc.bound.size() < parents) sc.bound.resize(parents);
    if (sc.row.size() < parents) sc.row.resize(parents);
    if (sc.maxima.size() < 2 * loci * sets_.size()) sc.maxima.resize(2 * loci * sets_.size());
    for (std::size_t set = 0; set < sets_.size(); ++set)
        maxima(sc.sums, set, sc.maxima.data() + 2 * loci * set, sc.maxima.data() + 2 * loci * set + loci);
    return groups_.sexed ? searchSexed(sc) : searchNonSexed(sc);
}

PairSearchResult PairSearchPass::searchNonSexed(PairSearchScratch& sc) const {
    const DuplicateTest test = duplicateTest(groups_.duplicatePairTest, true);
    const bool track = groups_.trackRunnerUp;
    const TransmissionSums& s = sc.sums;
    const std::size_t loci = std::max<std::size_t>(1, s.loci.size());
    PairSearchResult result;

    // Bounds of every parent within its group, and a first best from the most promising parents.
    FirstScan first(data_, test, track);
    int top[PrescanSize];
    for (std::size_t g = 0; g < sets_.size(); ++g) {
        const double* max1 = sc.maxima.data() + 2 * loci * g;
        memberBounds(s, sets_[g].members, sets_[g].run, max1, max1 + loci, sc.bound.data());
        const int n = topByBound(sets_[g].members, sc.bound.data(), top);
        for (int x = 0; x < n; ++x)
            for (int y = x + 1; y < n; ++y) {
                const int a = std::min(top[x], top[y]), b = std::max(top[x], top[y]);
                first.offer(pairValue(s, a, b), a, b);
            }
    }
    const double firstBest = first.floor();

    // Only pairs strictly below the final best may be skipped: a parent whose bound is below a
    // likelihood already met has no pair that can become or tie a candidate.
    for (const MemberSet& set : sets_) {
        sc.alive.clear();
        for (int p : set.members)
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.alive.push_back(p);
        pack(s, sc.alive, sc.packed1, sc.packed2);
        const int n = static_cast<int>(sc.alive.size());
        for (int x = 0; x + 1 < n; ++x) {
            if (rowCannotChange(result, sc.bound[sc.alive[x]], track)) continue;
            scanRow(result, data_, s, sc.alive, x, sc.alive, x + 1, sc, test, track);
        }
    }
    return result;
}

PairSearchResult PairSearchPass::searchSexed(PairSearchScratch& sc) const {
    const DuplicateTest test = duplicateTest(groups_.duplicatePairTest, false);
    const bool track = groups_.trackRunnerUp;
    const TransmissionSums& s = sc.sums;
    const std::size_t loci = std::max<std::size_t>(1, s.loci.size());
    PairSearchResult result;
    const std::size_t groupCount = sets_.size() / 2;

    FirstScan first(data_, test, track);
    int topMales[PrescanSize], topFemales[PrescanSize];
    for (std::size_t g = 0; g < groupCount; ++g) {
        const MemberSet& males = sets_[2 * g];
        const MemberSet& females = sets_[2 * g + 1];
        const double* maleMax = sc.maxima.data() + 2 * loci * (2 * g);
        const double* femaleMax = sc.maxima.data() + 2 * loci * (2 * g + 1);
        memberBounds(s, males.members, males.run, femaleMax, femaleMax + loci, sc.bound.data());
        memberBounds(s, females.members, females.run, maleMax, maleMax + loci, sc.bound.data());
        const int nm = topByBound(males.members, sc.bound.data(), topMales);
        const int nf = topByBound(females.members, sc.bound.data(), topFemales);
        for (int x = 0; x < nm; ++x)
            for (int y = 0; y < nf; ++y) first.offer(pairValue(s, topMales[x], topFemales[y]), topMales[x], topFemales[y]);
    }
    const double firstBest = first.floor();

    for (std::size_t g = 0; g < groupCount; ++g) {
        sc.alive.clear();
        sc.aliveFemales.clear();
        for (int p : sets_[2 * g].members)
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.alive.push_back(p);
        for (int p : sets_[2 * g + 1].members)
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.aliveFemales.push_back(p);
        pack(s, sc.aliveFemales, sc.packed1, sc.packed2);
        for (int x = 0; x < static_cast<int>(sc.alive.size()); ++x) {
            if (rowCannotChange(result, sc.bound[sc.alive[x]], track)) continue;
            scanRow(result, data_, s, sc.alive, x, sc.aliveFemales, 0, sc, test, track);
        }
    }
    return result;
}

PairSearchResult searchPairsNonSexed(const ParentageData& data, const Individual& offspring,
                                     const std::vector<Group>& groups, PairSearchScratch& scratch,
                                     bool duplicatePairTest, bool trackRunnerUp) {
    const PairSearchPass pass(data, {false, groups, {}, duplicatePairTest, trackRunnerUp}, nullptr);
    return pass.search(offspring, scratch);
}

PairSearchResult searchPairsSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& maleGroups,
                                  const std::vector<Group>& femaleGroups, PairSearchScratch& scratch,
                                  bool duplicatePairTest, bool trackRunnerUp) {
    const PairSearchPass pass(data, {true, maleGroups, femaleGroups, duplicatePairTest, trackRunnerUp}, nullptr);
    return pass.search(offspring, scratch);
}

namespace {

// The runner-up by its definition, over the final candidates: the best pair other than the first one.
void keepRunnerUp(PairSearchResult& r, const ParentageData& data, double value, int a, int b,
                  DuplicateTest test) {
    if (value <= 0.0 || r.candidateCount == 0) return;
    if (!sameAs(data, a, b, r.candidatePairs[0], r.candidatePairs[1], test))
        r.runnerUp = std::max(r.runnerUp, value);
}

double fullPairLikelihood(const ParentageData& data, int a, int b) {
    double value = 0.0;
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& ca = data.individuals[a]->genotypes[l];
        const GenotypeCell& cb = data.individuals[b]->genotypes[l];
        const double factor = ca.transmission1 * cb.transmission2 + ca.transmission2 * cb.transmission1;
        value = l == 0 ? factor : factor * value;
    }
    return value;
}

}  // namespace

PairSearchResult fullScanNonSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& groups, bool duplicatePairTest,
                                  bool trackRunnerUp) {
    const DuplicateTest test = duplicateTest(duplicatePairTest, true);
    ParentageData& mutableData = const_cast<ParentageData&>(data);
    computeTransmissions(mutableData, offspring, 0, data.parentEnd);
    PairSearchResult r;
    auto everyPair = [&](auto&& visit) {
        for (const Group& g : groups)
            for (int i = g.begin; i < g.end; ++i)
                for (int j = i + 1; j < g.end; ++j) {
                    if (data.individuals[i]->isSeparator() || data.individuals[j]->isSeparator()) continue;
                    visit(fullPairLikelihood(data, i, j), i, j);
                }
    };
    everyPair([&](double value, int i, int j) { offerPair(r, data, value, i, j, test); });
    if (trackRunnerUp)
        everyPair([&](double value, int i, int j) { keepRunnerUp(r, data, value, i, j, test); });
    return r;
}

PairSearchResult fullScanSexed(const ParentageData& data, const Individual& offspring,
                               const std::vector<Group>& maleGroups, const std::vector<Group>& femaleGroups,
                               bool duplicatePairTest, bool trackRunnerUp) {
    const DuplicateTest test = duplicateTest(duplicatePairTest, false);
    ParentageData& mutableData = const_cast<ParentageData&>(data);
    computeTransmissions(mutableData, offspring, 0, data.femaleEnd);
    PairSearchResult r;
    const std::size_t groupCount = std::min(maleGroups.size(), femaleGroups.size());
    auto everyPair = [&](auto&& visit) {
        for (std::size_t g = 0; g < groupCount; ++g)
            for (int i = maleGroups[g].begin; i < maleGroups[g].end; ++i)
                for (int j = femaleGroups[g].begin; j < femaleGroups[g].end; ++j) {
                    if (data.individuals[i]->isSeparator() || data.individuals[j]->isSeparator()) continue;
                    visit(fullPairLikelihood(data, i, j), i, j);
                }
    };
    everyPair([&](double value, int i, int j) { offerPair(r, data, value, i, j, test); });
    if (trackRunnerUp)
        everyPair([&](double value, int i, int j) { keepRunnerUp(r, data, value, i, j, test); });
    return r;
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
