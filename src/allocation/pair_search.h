#pragma once

#include <cstdint>
#include <vector>

#include "allocation/pair_classes.h"
#include "allocation/transmission_table.h"
#include "model/parentage_data.h"

namespace kivra {

// Transmission sums of one offspring against a range of parental records, per kept locus a row over
// the parents: row1(k)[p] is parent p's summed chance of transmitting the offspring's first allele at
// the k-th kept locus, row2(k) the same for the second allele. Only the loci that can change a pair
// likelihood are kept (defined in the offspring); every other locus has factor 1. The rows are a
// pass's table rows or rows made for the offspring in `made`.
struct TransmissionSums {
    int parentBegin = 0;
    int parentCount = 0;
    std::vector<int> loci;  // the kept loci, in locus order
    std::vector<const double*> first, second;
    std::vector<int> rowNumbers;  // per kept locus, first then second: the row of the pass's table, or -1
    std::vector<double> made;

    const double* row1(int k) const { return first[static_cast<std::size_t>(k)]; }
    const double* row2(int k) const { return second[static_cast<std::size_t>(k)]; }
};

// Fills the sums of parents [parentBegin, parentEnd) for one offspring from the current locusModels
// and the positions written by assignPositions (which must have run after the parents were loaded).
void computeTransmissions(const ParentageData& data, const Individual& offspring, int parentBegin,
                          int parentEnd, TransmissionSums& sums);

// Also fills the parents' sums of `data.transmissions` (reference form, not for threads).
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

// A pair of parental slots with its likelihood.
struct ScoredPair {
    double value;
    int a, b;
};

// Scratch buffers of one worker; reused from offspring to offspring.
struct PairSearchScratch {
    TransmissionSums sums;
    std::vector<double> packed1, packed2, row, bound, own1, own2, rest, aliveLargest;
    std::vector<int> alive, aliveFemales, hits;
    std::vector<ScoredPair> firstPairs;     // the pairs of the first scan
    std::vector<double> rowRest, rowAfter;  // the bounds of the packed rows (see rowBounds)
    std::vector<double> maxima;  // per member set and kept locus: the largest first and second sums
    std::vector<std::uint8_t> partnerClasses, rowClasses;  // see pairsearch::ClassScreen
    std::vector<std::uint16_t> partnerPresent, rowPresent;
    pairsearch::ClassScreen classScreen;
    long long pairLociEvaluated = 0;
};

// A group of records [begin, end) of the individuals table.
struct Group {
    int begin = 0;
    int end = 0;
};

// Where the searches of a pass form pairs: non-sexed, within each group; sexed, the males of group k
// with the females of group k (both as slots of the individuals table). With duplicatePairTest a pair
// as likely as the best whose two identifiers equal a stored pair's is not stored again; with
// trackRunnerUp the likelihood of the best other pair is kept.
struct PairGroups {
    bool sexed = false;
    std::vector<Group> groups;        // non-sexed groups, or male groups
    std::vector<Group> femaleGroups;  // sexed only
    bool duplicatePairTest = true;
    bool trackRunnerUp = false;
};

// What the searches of one pass share, made once for the pass from the loaded records and the
// current locus models: the members of every group (separator records take part in no pair), the
// transmission sums of every parent for each allele the pass's offspring show, and the largest sum
// of each group. Searches of one pass may run on several threads at once, each with its scratch.
class PairSearchPass {
  public:
    // offspring: the records the pass searches; their alleles choose the rows of the table.
    PairSearchPass(const ParentageData& data, PairGroups groups,
                   const std::vector<const Individual*>& offspring);

    PairSearchResult search(const Individual& offspring, PairSearchScratch& scratch) const;

  private:
    struct MemberSet {
        std::vector<int> members;  // parent slots in ascending order
        bool run = false;          // one contiguous range of slots
    };
    class Search;

    const ParentageData& data_;
    PairGroups groups_;
    int parentCount_ = 0;
    std::vector<MemberSet> sets_;  // non-sexed: one per group; sexed: males of k at 2k, females at 2k + 1
    TransmissionTable table_;
    std::vector<double> largest_;  // per member set and table row [set * rowCount + row]: the largest sum
};

// One search with a pass made for it alone (see PairSearchPass).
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
