#include <algorithm>

#include "allocation/pair_candidates.h"

namespace kivra {

using candidates::DuplicateTest;
using candidates::duplicateTest;
using candidates::offerPair;
using candidates::sameAs;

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
        const ParentageData::Transmissions& ta = data.transmission(a, l);
        const ParentageData::Transmissions& tb = data.transmission(b, l);
        const double factor = ta.first * tb.second + ta.second * tb.first;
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

}  // namespace kivra
