#include "allocation/parent_scores.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "model/parallel_tasks.h"

namespace kivra {
namespace {

bool isDefined(const GenotypeCell& c) {
    return !(c.allele1 == 0 && c.allele2 == 0);
}

// A parent's summed chance of transmitting the offspring's two alleles (the transmission sums of the
// pair search).
struct Sums {
    double first = 0.0, second = 0.0;
};

Sums parentSums(const LocusModel& m, const GenotypeCell& parent, const GenotypeCell& o) {
    return {m.at(parent.index2, o.index1) + m.at(parent.index1, o.index1),
            m.at(parent.index2, o.index2) + m.at(parent.index1, o.index2)};
}

// The same for a parent whose two alleles are drawn from the frequencies: twice the chance that one
// drawn allele is transmitted as each offspring allele.
Sums unsampledSums(const LocusModel& m, const std::array<double, MaxAllelesPerLocus>& share,
                   const GenotypeCell& o) {
    Sums s;
    for (int a = 0; a < MaxAllelesPerLocus; ++a) {
        if (share[a] == 0.0) continue;
        s.first += share[a] * m.at(a, o.index1);
        s.second += share[a] * m.at(a, o.index2);
    }
    return {2.0 * s.first, 2.0 * s.second};
}

double factor(const Sums& a, const Sums& b) {
    return a.first * b.second + a.second * b.first;
}

// log(numerator / denominator). Both are above zero for a candidate pair, whose members belong to
// their references; anything else adds nothing rather than an infinite score.
double logRatio(double numerator, double denominator) {
    if (!(numerator > 0.0) || !(denominator > 0.0)) return 0.0;
    return std::log(numerator) - std::log(denominator);
}

// logRatio with the logarithm of its numerator (above zero) already made.
double logRatioOf(double logNumerator, double denominator) {
    if (!(denominator > 0.0)) return 0.0;
    return logNumerator - std::log(denominator);
}

// Adds the defined allele copies of a group's parents, counted per locus and position (whole
// numbers, as the sums of ones they replace).
void addGroup(std::vector<int>& counts, std::array<int, MaxLoci>& copies, const ParentageData& data,
              const Group& g) {
    const int loci = data.locusCount;
    for (int slot = g.begin; slot < g.end; ++slot) {
        const Individual& p = data.at(slot);
        if (p.isSeparator()) continue;
        const GenotypeCell* cells = p.genotypes.data();
        for (int l = 0; l < loci; ++l) {
            const GenotypeCell& c = cells[l];
            if ((c.allele1 | c.allele2) == 0) continue;
            int* row = counts.data() + static_cast<std::size_t>(l) * MaxAllelesPerLocus;
            if (c.allele1 != 0) ++row[c.index1], ++copies[l];
            if (c.allele2 != 0) ++row[c.index2], ++copies[l];
        }
    }
}

// The shares of the groups' copies into f, whose rows are all 0.
void fillGroupFrequencies(AlleleFrequencies& f, const ParentageData& data, const std::vector<Group>& groups) {
    const int loci = std::max(data.locusCount, 0);
    std::vector<int> counts(static_cast<std::size_t>(loci) * MaxAllelesPerLocus, 0);
    std::array<int, MaxLoci> copies{};
    for (const Group& g : groups) addGroup(counts, copies, data, g);
    for (int l = 0; l < loci; ++l) {
        if (copies[l] == 0) continue;
        const double total = copies[l];
        const int* row = counts.data() + static_cast<std::size_t>(l) * MaxAllelesPerLocus;
        for (int a = 0; a < MaxAllelesPerLocus; ++a)
            if (row[a] != 0) f.share[l][a] = row[a] / total;  // a share of 0 stays 0
    }
}

}  // namespace

AlleleFrequencies groupFrequencies(const ParentageData& data, const std::vector<Group>& groups) {
    AlleleFrequencies f;
    fillGroupFrequencies(f, data, groups);
    return f;
}

PairLods firstPairLods(const ParentageData& data, const Individual& o, const AlleleFrequencies& first,
                       const AlleleFrequencies& second) {
    PairLods lods;
    if (o.candidateCount == 0) return lods;
    const Individual& p = data.at(o.candidatePairs[0]);
    const Individual& q = data.at(o.candidatePairs[1]);
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& cell = o.genotypes[l];
        if (!isDefined(cell)) continue;
        const LocusModel& m = *data.locusModels[l];
        const Sums sp = parentSums(m, p.genotypes[l], cell);
        const Sums sq = parentSums(m, q.genotypes[l], cell);
        const double pair = factor(sp, sq);
        lods.first += logRatio(pair, factor(unsampledSums(m, first.share[l], cell), sq));
        lods.second += logRatio(pair, factor(sp, unsampledSums(m, second.share[l], cell)));
    }
    return lods;
}

namespace {

// unsampledSums of every offspring allele position a pass scores, made once per pass: per locus and
// position the value unsampledSums gives for that allele (the same sum in the same order).
class UnsampledRows {
  public:
    UnsampledRows(const ParentageData& data, const AlleleFrequencies& f,
                  const std::vector<std::uint8_t>& wanted)
        : value_(wanted.size(), 0.0) {
        for (int l = 0; l < data.locusCount && !wanted.empty(); ++l) {
            if (!data.locusModels[l]) continue;
            const LocusModel& m = *data.locusModels[l];
            int end = MaxAllelesPerLocus;  // past the last allele with a share: the sums skip the rest
            while (end > 0 && f.share[l][end - 1] == 0.0) --end;
            for (int j = 0; j < MaxAllelesPerLocus; ++j) {
                if (!wanted[index(l, j)]) continue;
                double sum = 0.0;
                for (int a = 0; a < end; ++a) {
                    if (f.share[l][a] == 0.0) continue;
                    sum += f.share[l][a] * m.at(a, j);
                }
                value_[index(l, j)] = 2.0 * sum;
            }
        }
    }
    Sums at(int l, const GenotypeCell& o) const {
        return {value_[index(l, o.index1)], value_[index(l, o.index2)]};
    }
    static std::size_t index(int l, int j) {
        return static_cast<std::size_t>(l) * MaxAllelesPerLocus + static_cast<std::size_t>(j);
    }

  private:
    std::vector<double> value_;
};

bool inRange(int position) {
    return position >= 0 && position < MaxAllelesPerLocus;
}

PairLods firstPairLods(const ParentageData& data, const Individual& o, const UnsampledRows& first,
                       const UnsampledRows& second) {
    PairLods lods;
    const Individual& p = data.at(o.candidatePairs[0]);
    const Individual& q = data.at(o.candidatePairs[1]);
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& cell = o.genotypes[l];
        if (!isDefined(cell)) continue;
        const LocusModel& m = *data.locusModels[l];
        const Sums sp = parentSums(m, p.genotypes[l], cell);
        const Sums sq = parentSums(m, q.genotypes[l], cell);
        const double pair = factor(sp, sq);
        if (!(pair > 0.0)) continue;  // logRatio adds nothing for either member
        const double logPair = std::log(pair);
        lods.first += logRatioOf(logPair, factor(first.at(l, cell), sq));
        lods.second += logRatioOf(logPair, factor(sp, second.at(l, cell)));
    }
    return lods;
}

}  // namespace

ReferenceFrequencies referenceFrequencies(const ParentageData& data, const PairLayout& layout) {
    ReferenceFrequencies f;  // made in place: each table of frequencies is cleared once, never copied
    fillGroupFrequencies(f.first, data, layout.groups);
    if (layout.sexed) fillGroupFrequencies(f.females.emplace(), data, layout.femaleGroups);
    return f;
}

void scoreFirstPairs(ParentageData& data, const PairLayout& layout, AllocationPass pass, int threads) {
    scoreFirstPairs(data, layout, pass, threads, referenceFrequencies(data, layout));
}

void scoreFirstPairs(ParentageData& data, const PairLayout& layout, AllocationPass pass, int threads,
                     const ReferenceFrequencies& references) {
    const AlleleFrequencies& first = references.first;
    const AlleleFrequencies& second = references.second();
    const int begin = layout.offspringBegin;
    const int total = layout.offspringEnd - begin;
    const auto scored = [&](const Individual& o) {
        return o.candidateCount != 0 && o.candidatePass == static_cast<int>(pass);
    };
    // The allele positions of the scored offspring; the scores read the unsampled sums of no other.
    std::vector<std::uint8_t> wanted(static_cast<std::size_t>(data.locusCount) * MaxAllelesPerLocus, 0);
    bool fast = true;
    for (int k = 0; k < total && fast; ++k) {
        const Individual& o = data.at(begin + k);
        if (!scored(o)) continue;
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& c = o.genotypes[l];
            if (!isDefined(c)) continue;
            if (!inRange(c.index1) || !inRange(c.index2)) fast = false;
            if (!fast) break;
            wanted[UnsampledRows::index(l, c.index1)] = 1;
            wanted[UnsampledRows::index(l, c.index2)] = 1;
        }
    }
    const UnsampledRows firstRows =
        fast ? UnsampledRows(data, first, wanted) : UnsampledRows(data, first, {});
    const UnsampledRows secondRows =
        fast && layout.sexed ? UnsampledRows(data, second, wanted) : UnsampledRows(data, second, {});
    const UnsampledRows& secondUsed = layout.sexed ? secondRows : firstRows;
    throwIfFailed(parallelLoop(effectiveThreadCount(threads), total, 16, [&](int k) {
        Individual& o = data.at(begin + k);
        if (!scored(o)) return;
        const PairLods lods =
            fast ? firstPairLods(data, o, firstRows, secondUsed) : firstPairLods(data, o, first, second);
        o.parentLod1 = lods.first;
        o.parentLod2 = lods.second;
    }));
}

double pairDelta(const Individual& o) {
    if (o.candidateCount > 2 || o.tooManyPairs) return 0.0;
    if (o.runnerUpLikelihood <= 0.0) return std::numeric_limits<double>::infinity();
    if (o.runnerUpLikelihood >= o.candidateLikelihood) return 0.0;
    return std::log(o.candidateLikelihood) - std::log(o.runnerUpLikelihood);
}

std::array<int, 2> namedMembers(bool sexed, bool collected1, bool collected2) {
    if (!sexed && !collected1 && collected2) return {1, -1};
    return {collected1 ? 0 : -1, collected2 ? 1 : -1};
}

AllocationEvidence allocationEvidence(const ParentageData& data, const Individual& o,
                                      const PairOffsets& offsets, bool sexed) {
    AllocationEvidence e;
    if (o.candidateCount == 0) return e;
    e.pass = o.candidatePass;
    e.lod1 = o.parentLod1;
    e.lod2 = o.parentLod2;
    e.delta = pairDelta(o);
    for (int m = 0; m < 2; ++m) {
        const int parent = o.candidatePairs[m];
        bool shared = o.tooManyPairs == 0;
        for (int k = 2; shared && k + 1 < o.candidateCount && k + 1 < 2 * MaxCandidatePairs; k += 2) {
            const int a = o.candidatePairs[k], b = o.candidatePairs[k + 1];
            // Sexed pairs hold the male first; a non-sexed parent may be either member.
            shared = sexed ? (m == 0 ? a : b) == parent : a == parent || b == parent;
        }
        (m == 0 ? e.tied1 : e.tied2) = shared ? 0 : 1;
    }
    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] != 1 || !isDefined(o.genotypes[l])) continue;
        ++e.definedLoci;
        if (offsets.parent1[l] != 0 || offsets.parent2[l] != 0) ++e.errorLoci;
        if (offsets.parent1[l] != 0) ++e.errors1;
        if (offsets.parent2[l] != 0) ++e.errors2;
    }
    return e;
}

}  // namespace kivra
