#pragma once

#include <vector>

#include "allocation/pair_search.h"

// The candidate rule of the pair search, shared by the fast search and the full scan.
namespace kivra::candidates {

// How a new pair of equal likelihood is compared with the stored ones by identifier.
enum class DuplicateTest { None, SameOrder, EitherOrder };

DuplicateTest duplicateTest(bool enabled, bool crossed);

// Whether pair (a, b) is the stored pair (storedA, storedB) under the identifier test; without the test
// only the same records are the same pair.
bool sameAs(const ParentageData& data, int a, int b, int storedA, int storedB, DuplicateTest test);

// One step of the candidate rule for pair (a, b) of likelihood value. With trackRunnerUp it also keeps
// runnerUp, the best likelihood of a pair other than the first candidate pair.
void offerPair(PairSearchResult& r, const ParentageData& data, double value, int a, int b, DuplicateTest test,
               bool trackRunnerUp = false);

// Once five pairs are stored and a sixth tie was met, only a strictly better pair changes anything.
inline bool settled(const PairSearchResult& r) {
    return r.tooManyPairs == 1 && r.candidateCount == 2 * MaxCandidatePairs;
}

// The likelihood below which no pair can change the candidates: the best, or the runner-up when it is kept.
inline double threshold(const PairSearchResult& r, bool trackRunnerUp) {
    return trackRunnerUp ? r.runnerUp : r.bestLikelihood;
}

// No pair of a row whose bound is below the best can change the candidates, nor one whose bound
// equals it once five pairs are stored and a sixth tie was met. When the runner-up is kept, only a
// bound below the runner-up rules a row out (once a sixth tie is met the runner-up is the best).
inline bool cannotChange(const PairSearchResult& r, double bound, bool trackRunnerUp) {
    return bound < threshold(r, trackRunnerUp) || (settled(r) && bound <= r.bestLikelihood);
}

// Offers pair (a, b) of likelihood value when it can change the candidates.
inline void offerIfUseful(PairSearchResult& r, const ParentageData& data, double value, int a, int b,
                          DuplicateTest test, bool trackRunnerUp) {
    if (value <= 0.0 || value < threshold(r, trackRunnerUp)) return;
    if (settled(r) && value == r.bestLikelihood) return;
    offerPair(r, data, value, a, b, test, trackRunnerUp);
}

// The pairs of the first scan of the most promising parents, and the likelihood the search starts from:
// their best, or with the runner-up kept the best of the pairs other than their best pair (of two
// different pairs one is not the final first pair, so the final runner-up is at least as likely).
class FirstScan {
  public:
    using Pair = ScoredPair;

    // pairs: storage of the pairs met, reused from search to search.
    FirstScan(const ParentageData& data, DuplicateTest test, bool trackRunnerUp, std::vector<Pair>& pairs)
        : data_(data), test_(test), track_(trackRunnerUp), pairs_(pairs) {
        pairs_.clear();
    }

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
    const ParentageData& data_;
    DuplicateTest test_;
    bool track_;
    double best_ = 0.0;
    int bestA_ = -1, bestB_ = -1;
    std::vector<Pair>& pairs_;
};

}  // namespace kivra::candidates
