#pragma once

#include <vector>

#include "model/parentage_data.h"

namespace kivra {

// Transmission sums of one offspring against a range of parental records, laid out per locus and
// contiguous over parents: sum1[l][p] is parent p's summed chance of transmitting the offspring's
// first allele at locus l, sum2 the same for the second allele. Only the loci that can change a
// pair likelihood are kept (defined in the offspring); every other locus has factor 1.
struct TransmissionSums {
    int parentBegin = 0;
    int parentCount = 0;
    std::vector<int> loci;  // the kept loci, in locus order
    std::vector<double> sum1;
    std::vector<double> sum2;

    const double* row1(int k) const { return sum1.data() + static_cast<std::size_t>(k) * parentCount; }
    const double* row2(int k) const { return sum2.data() + static_cast<std::size_t>(k) * parentCount; }
};

// Fills the sums of parents [parentBegin, parentEnd) for one offspring from the current locusModels
// and the positions written by assignPositions (which must have run after the parents were loaded).
void computeTransmissions(const ParentageData& data, const Individual& offspring, int parentBegin,
                          int parentEnd, TransmissionSums& sums);

// Also fills transmission1/transmission2 of the parents' cells (reference form, not for threads).
void computeTransmissions(ParentageData& data, const Individual& offspring, int parentBegin, int parentEnd);

// Candidate pairs of one offspring: up to five equally most likely pairs in search order.
struct PairSearchResult {
    int candidateCount = 0;
    std::array<int, 2 * MaxCandidatePairs> candidatePairs{};
    int tooManyPairs = 0;
    double bestLikelihood = 0.0;
    // Kept only when asked for: the best likelihood of a pair other than the first candidate pair (a
    // pair of the same two identifiers is the same pair), 0 when there is none.
    double runnerUp = 0.0;
};

// Scratch buffers of one worker; reused from offspring to offspring.
struct PairSearchScratch {
    TransmissionSums sums;
    std::vector<double> packed1, packed2, row, bound;
    std::vector<int> alive, aliveFemales;
    std::vector<double> maxima1, maxima2;
    std::vector<double> femaleBound;
    long long pairLociEvaluated = 0;
};

// A group of records [begin, end) of the individuals table.
struct Group {
    int begin = 0;
    int end = 0;
};

// Searches every group in order (non-sexed: pairs within a group); separator records take part in no
// pair. Exact: the candidates, ties and tooManyPairs are those of the full scan of every pair.
// With duplicatePairTest, a pair as likely as the best whose two identifiers equal a stored pair's (in
// either order) is not stored again; without it (the simulations, where every generated parent has
// the same identifier) every tied pair counts.
PairSearchResult searchPairsNonSexed(const ParentageData& data, const Individual& offspring,
                                     const std::vector<Group>& groups, PairSearchScratch& scratch,
                                     bool duplicatePairTest = true, bool trackRunnerUp = false);

// Sexed: group k of males (slots) with group k of females (slots); the identifier test compares male
// with male and female with female.
PairSearchResult searchPairsSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& maleGroups,
                                  const std::vector<Group>& femaleGroups, PairSearchScratch& scratch,
                                  bool duplicatePairTest = true, bool trackRunnerUp = false);

// The full scan of every pair with no shortcut, in the order and arithmetic of the likelihood
// formula. Kept as the reference the fast search is tested against.
PairSearchResult fullScanNonSexed(const ParentageData& data, const Individual& offspring,
                                  const std::vector<Group>& groups, bool duplicatePairTest = true,
                                  bool trackRunnerUp = false);
PairSearchResult fullScanSexed(const ParentageData& data, const Individual& offspring,
                               const std::vector<Group>& maleGroups, const std::vector<Group>& femaleGroups,
                               bool duplicatePairTest = true, bool trackRunnerUp = false);

void storeSearchResult(Individual& offspring, const PairSearchResult& result);

}  // namespace kivra
