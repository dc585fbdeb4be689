#pragma once

#include <array>
#include <optional>
#include <vector>

#include "allocation/allocation_passes.h"
#include "allocation/confidence_table.h"
#include "allocation/pair_evaluation.h"
#include "model/parentage_data.h"

namespace kivra {

// Allele frequencies of a reference group of parents over the positions of the run's allele rows
// (the catalogue of an allocation, the ladder of a simulation): per locus, each position's share of
// the group's defined allele copies.
struct AlleleFrequencies {
    std::array<std::array<double, MaxAllelesPerLocus>, MaxLoci> share{};
};

AlleleFrequencies groupFrequencies(const ParentageData& data, const std::vector<Group>& groups);

// The score of each parent P of an offspring's first candidate pair (P, Q): the natural log of the
// offspring's likelihood given P and Q over its likelihood given Q and an unsampled parent whose
// alleles are drawn from the reference frequencies of P's side, under the current locus models.
// first/second are the references of the pair's first and second members (the same group in a
// non-sexed run; the males and the females in a sexed one). A locus at which the offspring is
// undefined adds nothing.
struct PairLods {
    double first = 0.0;
    double second = 0.0;
};
PairLods firstPairLods(const ParentageData& data, const Individual& offspring, const AlleleFrequencies& first,
                       const AlleleFrequencies& second);

// Scores the first candidate pair of every offspring of the layout that `pass` gave its candidates,
// with the models of that pass (call it right after the pass's search). The references are the
// layout's groups (non-sexed), or its male and female groups.
void scoreFirstPairs(ParentageData& data, const PairLayout& layout, AllocationPass pass, int threads);

// The allele frequencies of the references of a layout (the second the female groups' when sexed):
// the parents' records do not change from pass to pass, so the passes of an allocation share them.
struct ReferenceFrequencies {
    AlleleFrequencies first;
    std::optional<AlleleFrequencies> females;
    const AlleleFrequencies& second() const { return females ? *females : first; }
};
ReferenceFrequencies referenceFrequencies(const ParentageData& data, const PairLayout& layout);

// scoreFirstPairs with the references' frequencies given.
void scoreFirstPairs(ParentageData& data, const PairLayout& layout, AllocationPass pass, int threads,
                     const ReferenceFrequencies& references);

// Delta of an offspring's first pair: its log likelihood minus the best other distinct pair's in the
// same pass; 0 for ties, +infinity when the search kept no other pair of likelihood above zero.
double pairDelta(const Individual& offspring);

// Which member of the first candidate pair (0 or 1) fills each parent column of the results, -1 for
// an uncollected parent. A non-sexed pair with one uncollected parent names its collected parent
// first, as the spreadsheet does.
std::array<int, 2> namedMembers(bool sexed, bool collected1, bool collected2);

// What the confidence in one offspring's allocation rests on, as the simulations keep it.
struct AllocationEvidence {
    int pass = 0;  // the pass of the candidates (AllocationPass), 0: no pair
    double lod1 = 0.0, lod2 = 0.0;
    double delta = 0.0;
    int errorLoci = 0;             // loci in use at which an error was assumed for either parent of the pair
    int definedLoci = 0;           // loci in use at which the offspring is defined
    int errors1 = 0, errors2 = 0;  // loci in use at which an error was assumed for each member
    // Whether an equally likely pair puts another parent in the member's place (always past five pairs).
    int tied1 = 0, tied2 = 0;

    int group(int member) const {
        return parentGroup(member == 0 ? errors1 : errors2, (member == 0 ? tied1 : tied2) != 0);
    }
};
AllocationEvidence allocationEvidence(const ParentageData& data, const Individual& offspring,
                                      const PairOffsets& offsets, bool sexed);

}  // namespace kivra
