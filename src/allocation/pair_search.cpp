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

// Members of a group are parent offsets in ascending order; they are one contiguous run unless
// a separator record sits inside the group.
bool contiguous(const std::vector<int>& members) {
    return members.empty() || members.back() - members.front() + 1 == static_cast<int>(members.size());
}

// Upper bounds of every pair of each member with any partner whose sums are at most max1/max2,
// computed with the operations of the likelihood in the same order (rounding is monotone).
void memberBounds(const TransmissionSums& s, const std::vector<int>& members, const std::vector<double>& max1,
                  const std::vector<double>& max2, std::vector<double>& bound) {
    if (members.empty()) return;
    const bool run = contiguous(members);
    const int first = members.front(), last = members.back() + 1;
    for (int p : members) bound[p] = 1.0;
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        const double m1 = max1[k], m2 = max2[k];
        if (run) {
            double* b = bound.data();
            for (int p = first; p < last; ++p) {
                const double factor = t1[p] * m2 + t2[p] * m1;
                b[p] = factor * b[p];
            }
            continue;
        }
        for (int p : members) {
            const double factor = t1[p] * m2 + t2[p] * m1;
            bound[p] = factor * bound[p];
        }
    }
}

void memberMaxima(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& max1,
                  std::vector<double>& max2) {
    const std::size_t loci = s.loci.size();
    max1.assign(loci, 0.0);
    max2.assign(loci, 0.0);
    if (members.empty()) return;
    const bool run = contiguous(members);
    const int first = members.front(), last = members.back() + 1;
    for (std::size_t k = 0; k < loci; ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        double m1 = 0.0, m2 = 0.0;
        if (run) {
            // Four independent maxima (a maximum is exact in any order), then combined.
            double a1[4] = {0, 0, 0, 0}, a2[4] = {0, 0, 0, 0};
            int p = first;
            for (; p + 4 <= last; p += 4)
                for (int w = 0; w < 4; ++w) {
                    a1[w] = t1[p + w] > a1[w] ? t1[p + w] : a1[w];
                    a2[w] = t2[p + w] > a2[w] ? t2[p + w] : a2[w];
                }
            for (; p < last; ++p) {
                a1[0] = t1[p] > a1[0] ? t1[p] : a1[0];
                a2[0] = t2[p] > a2[0] ? t2[p] : a2[0];
            }
            for (int w = 0; w < 4; ++w) {
                m1 = std::max(m1, a1[w]);
                m2 = std::max(m2, a2[w]);
            }
        } else {
            for (int p : members) {
                m1 = std::max(m1, t1[p]);
                m2 = std::max(m2, t2[p]);
            }
        }
        max1[k] = m1;
        max2[k] = m2;
    }
}

// Indices (parent offsets) of the group's parents with the highest bounds, at most PrescanSize.
std::vector<int> topByBound(const std::vector<int>& members, const std::vector<double>& bound) {
    std::vector<int> top = members;
    const std::size_t n = std::min<std::size_t>(PrescanSize, top.size());
    std::partial_sort(top.begin(), top.begin() + n, top.end(),
                      [&](int a, int b) { return bound[a] > bound[b]; });
    top.resize(n);
    return top;
}

void pack(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& packed1,
          std::vector<double>& packed2) {
    const std::size_t n = members.size();
    const std::size_t loci = s.loci.size();
    packed1.resize(std::max<std::size_t>(1, n * loci));
    packed2.resize(std::max<std::size_t>(1, n * loci));
    for (std::size_t k = 0; k < loci; ++k) {
        const double* t1 = s.row1(static_cast<int>(k));
        const double* t2 = s.row2(static_cast<int>(k));
        for (std::size_t x = 0; x < n; ++x) {
            packed1[k * n + x] = t1[members[x]];
            packed2[k * n + x] = t2[members[x]];
        }
    }
}

std::vector<int> nonSeparatorMembers(const ParentageData& data, const TransmissionSums& s, Group g) {
    std::vector<int> members;
    for (int slot = g.begin; slot < g.end; ++slot)
        if (!data.individuals[slot]->isSeparator()) members.push_back(slot - s.parentBegin);
    return members;
}

// Scans the row of member a (packed position x) against partners [begin, end), offering every pair
// that can still change the candidates.
void scanRow(PairSearchResult& r, const ParentageData& data, const TransmissionSums& s,
             const std::vector<int>& firstMembers, int x, const std::vector<int>& partners, int begin,
             const std::vector<double>& packed1, const std::vector<double>& packed2, std::vector<double>& row,
             std::vector<double>& own1, std::vector<double>& own2, DuplicateTest test, bool trackRunnerUp,
             long long& evaluated) {
    const int end = static_cast<int>(partners.size());
    if (begin >= end) return;
    const int loci = static_cast<int>(s.loci.size());
    const int a = firstMembers[x];
    for (int k = 0; k < loci; ++k) {
        own1[k] = s.row1(k)[a];
        own2[k] = s.row2(k)[a];
    }
    row.resize(partners.size());
    pairRowLikelihoods(packed1.data(), packed2.data(), partners.size(), own1.data(), own2.data(), loci, begin,
                       end, row.data());
    evaluated += static_cast<long long>(end - begin) * loci;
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
    s.parentCount = parentEnd - parentBegin;
    s.loci.clear();
    for (int l = 0; l < data.locusCount; ++l)
        if (isDefined(offspring.genotypes[l])) s.loci.push_back(l);
    const std::size_t size =
        std::max<std::size_t>(1, s.loci.size() * static_cast<std::size_t>(s.parentCount));
    s.sum1.resize(size);
    s.sum2.resize(size);
    // Parents loaded after the positions were written have none yet: they read as position 0
    // rather than past the store.
    const std::size_t count = static_cast<std::size_t>(data.positionCount);
    const int positioned =
        std::clamp(std::min(parentEnd, data.positionCount) - parentBegin, 0, s.parentCount);
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const int l = s.loci[k];
        const LocusModel& m = *data.locusModels[l];
        const GenotypeCell& o = offspring.genotypes[l];
        double* t1 = s.sum1.data() + k * s.parentCount;
        double* t2 = s.sum2.data() + k * s.parentCount;
        // Matrix columns of the offspring's two alleles, indexed by the parent's allele position.
        double column1[MaxAllelesPerLocus], column2[MaxAllelesPerLocus];
        for (int a = 0; a < MaxAllelesPerLocus; ++a) {
            column1[a] = m.at(a, o.index1);
            column2[a] = m.at(a, o.index2);
        }
        const std::uint8_t* first = data.cellIndex1.data() + l * count + parentBegin;
        const std::uint8_t* second = data.cellIndex2.data() + l * count + parentBegin;
        for (int p = 0; p < positioned; ++p) {
            t1[p] = column1[second[p]] + column1[first[p]];
            t2[p] = column2[second[p]] + column2[first[p]];
        }
        for (int p = positioned; p < s.parentCount; ++p) {
            t1[p] = column1[0] + column1[0];
            t2[p] = column2[0] + column2[0];
        }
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

PairSearchResult searchPairsNonSexed(const ParentageData& data, const Individual& offspring,
                                     const std::vector<Group>& groups, PairSearchScratch& sc,
                                     bool duplicatePairTest, bool trackRunnerUp) {
    const DuplicateTest test = duplicateTest(duplicatePairTest, true);
    PairSearchResult result;
    int end = 0;
    for (const Group& g : groups) end = std::max(end, g.end);
    computeTransmissions(data, offspring, 0, end, sc.sums);
    const TransmissionSums& s = sc.sums;
    const std::size_t loci = s.loci.size();
    sc.bound.assign(std::max(1, s.parentCount), 0.0);
    sc.row.resize(std::max<std::size_t>(1, s.parentCount));
    std::vector<double> own1(std::max<std::size_t>(1, loci)), own2(std::max<std::size_t>(1, loci));

    // Bounds of every parent within its group, and a first best from the most promising parents.
    std::vector<std::vector<int>> members(groups.size());
    FirstScan first(data, test, trackRunnerUp);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        members[g] = nonSeparatorMembers(data, s, groups[g]);
        memberMaxima(s, members[g], sc.maxima1, sc.maxima2);
        memberBounds(s, members[g], sc.maxima1, sc.maxima2, sc.bound);
        const std::vector<int> top = topByBound(members[g], sc.bound);
        for (std::size_t x = 0; x < top.size(); ++x)
            for (std::size_t y = x + 1; y < top.size(); ++y)
                first.offer(pairValue(s, top[x], top[y]), s.parentBegin + top[x], s.parentBegin + top[y]);
    }
    const double firstBest = first.floor();

    // Only pairs strictly below the final best may be skipped: a parent whose bound is below a
    // likelihood already met has no pair that can become or tie a candidate.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sc.alive.clear();
        for (int p : members[g])
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.alive.push_back(p);
        pack(s, sc.alive, sc.packed1, sc.packed2);
        const int n = static_cast<int>(sc.alive.size());
        for (int x = 0; x + 1 < n; ++x) {
            if (rowCannotChange(result, sc.bound[sc.alive[x]], trackRunnerUp)) continue;
            scanRow(result, data, s, sc.alive, x, sc.alive, x + 1, sc.packed1, sc.packed2, sc.row, own1, own2,
                    test, trackRunnerUp, sc.pairLociEvaluated);
        }
    }
    return result;
}

PairSearchResult searchPairsSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& maleGroups,
                                  const std::vector<Group>& femaleGroups, PairSearchScratch& sc,
                                  bool duplicatePairTest, bool trackRunnerUp) {
    const DuplicateTest test = duplicateTest(duplicatePairTest, false);
    PairSearchResult result;
    computeTransmissions(data, offspring, 0, data.femaleEnd, sc.sums);
    const TransmissionSums& s = sc.sums;
    const std::size_t loci = s.loci.size();
    sc.bound.assign(std::max(1, s.parentCount), 0.0);
    sc.row.resize(std::max<std::size_t>(1, s.parentCount));
    std::vector<double> own1(std::max<std::size_t>(1, loci)), own2(std::max<std::size_t>(1, loci));
    std::vector<double> maleMax1, maleMax2;
    const std::size_t groupCount = std::min(maleGroups.size(), femaleGroups.size());

    std::vector<std::vector<int>> males(groupCount), females(groupCount);
    FirstScan first(data, test, trackRunnerUp);
    for (std::size_t g = 0; g < groupCount; ++g) {
        males[g] = nonSeparatorMembers(data, s, maleGroups[g]);
        females[g] = nonSeparatorMembers(data, s, femaleGroups[g]);
        memberMaxima(s, males[g], maleMax1, maleMax2);
        memberMaxima(s, females[g], sc.maxima1, sc.maxima2);
        memberBounds(s, males[g], sc.maxima1, sc.maxima2, sc.bound);
        memberBounds(s, females[g], maleMax1, maleMax2, sc.bound);
        const std::vector<int> topMales = topByBound(males[g], sc.bound);
        const std::vector<int> topFemales = topByBound(females[g], sc.bound);
        for (int m : topMales)
            for (int f : topFemales) first.offer(pairValue(s, m, f), s.parentBegin + m, s.parentBegin + f);
    }
    const double firstBest = first.floor();

    for (std::size_t g = 0; g < groupCount; ++g) {
        sc.alive.clear();
        sc.aliveFemales.clear();
        for (int p : males[g])
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.alive.push_back(p);
        for (int p : females[g])
            if (sc.bound[p] > 0.0 && sc.bound[p] >= firstBest) sc.aliveFemales.push_back(p);
        pack(s, sc.aliveFemales, sc.packed1, sc.packed2);
        for (int x = 0; x < static_cast<int>(sc.alive.size()); ++x) {
            if (rowCannotChange(result, sc.bound[sc.alive[x]], trackRunnerUp)) continue;
            scanRow(result, data, s, sc.alive, x, sc.aliveFemales, 0, sc.packed1, sc.packed2, sc.row, own1,
                    own2, test, trackRunnerUp, sc.pairLociEvaluated);
        }
    }
    return result;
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
