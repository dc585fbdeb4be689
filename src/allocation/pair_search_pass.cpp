/*
 * Builds what the searches of one pass share and hands single results back to the offspring
 * records. The constructor turns the groups into lists of parent slots, marks the allele positions
 * the offspring show, builds the table rows for them and takes each list's largest sum per row.
 * Each step reads the one before, so their order is fixed. The two free searches make such a pass
 * for a single offspring.
 */
#include <algorithm>
#include <cstdint>

#include "allocation/pair_search.h"
#include "allocation/pair_search_steps.h"

namespace kivra {

using pairsearch::isDefined;
using pairsearch::largestOf;

PairSearchPass::PairSearchPass(const ParentageData& data, PairGroups groups,
                               const std::vector<const Individual*>& offspring)
    : data_(data), groups_(std::move(groups)) {
    if (groups_.sexed) {
        parentCount_ = data.femaleEnd;
    } else {
        // The count runs from slot 0 to the furthest group end, so slots index table rows
        // directly: groups [10, 20) and [30, 45) give 45.
        for (const Group& g : groups_.groups) parentCount_ = std::max(parentCount_, g.end);
    }
    auto membersOf = [&](Group g) {
        MemberSet set;
        for (int slot = std::max(g.begin, 0); slot < std::min(g.end, parentCount_); ++slot)
            if (!data.individuals[slot]->isSeparator()) set.members.push_back(slot);
        // Slots 4, 5, 7 span 4 places but number 3, so a separator between members ends the run,
        // while one at either edge does not.
        set.run = set.members.empty() ||
                  set.members.back() - set.members.front() + 1 == static_cast<int>(set.members.size());
        return set;
    };
    if (groups_.sexed) {
        // A group without a counterpart of the other sex forms no pairs and gets no set.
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
    // Sized only now because the row count is known once the table is built; with 5 rows, set 2
    // and row 3 share entry 13.
    largest_.assign(sets_.size() * rows, 0.0);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t set = 0; set < sets_.size(); ++set)
            largest_[set * rows + r] =
                largestOf(table_.row(static_cast<int>(r)), sets_[set].members, sets_[set].run);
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

// Clears the scores of the previous first pair, so scoreFirstPairs has to run after this; it
// leaves the zeros where there is no candidate.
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
