#include "allocation/pair_candidates.h"

#include <algorithm>

namespace kivra::candidates {
namespace {

bool samePair(const ParentageData& data, int a, int b, int storedA, int storedB, bool crossedAllowed) {
    const std::string& ia = data.individuals[a]->id;
    const std::string& ib = data.individuals[b]->id;
    const std::string& sa = data.individuals[storedA]->id;
    const std::string& sb = data.individuals[storedB]->id;
    if (ia == sa && ib == sb) return true;
    return crossedAllowed && ia == sb && ib == sa;
}

}  // namespace

DuplicateTest duplicateTest(bool enabled, bool crossed) {
    if (!enabled) return DuplicateTest::None;
    return crossed ? DuplicateTest::EitherOrder : DuplicateTest::SameOrder;
}

bool sameAs(const ParentageData& data, int a, int b, int storedA, int storedB, DuplicateTest test) {
    if (test == DuplicateTest::None) return a == storedA && b == storedB;
    return samePair(data, a, b, storedA, storedB, test == DuplicateTest::EitherOrder);
}

void offerPair(PairSearchResult& r, const ParentageData& data, double value, int a, int b, DuplicateTest test,
               bool trackRunnerUp) {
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

}  // namespace kivra::candidates
