#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/capacities.h"
#include "model/locus_model.h"

namespace kivra {

// One individual's genotype at one locus.
struct GenotypeCell {
    int allele1 = 0;  // 0 = undefined
    int allele2 = 0;
    int index1 = 0;  // positions on the allele rows of the run (catalogue or ladder), set by assignPositions
    int index2 = 0;
};

// One record of a genotype file. A group separator has an id starting with '*' and all-zero cells.
struct Individual {
    std::vector<GenotypeCell> genotypes;  // one cell per locus below locusCount
    std::string id;
    int candidateCount = 0;  // used entries of candidatePairs: 0, 2, 4, 6, 8 or 10
    int trueParent1 = 0;
    int trueParent2 = 0;
    // Per locus the offsets of the last evaluation that named the record as parent 1 or 2 (empty
    // until one does): held apart, as most records never are.
    std::vector<int> offsetsAsParent1, offsetsAsParent2;
    std::array<int, 2 * MaxCandidatePairs> candidatePairs{};
    int tooManyPairs = 0;
    // For the pedigree table: the pass that found the candidates (0: none yet), their likelihood and,
    // when the search kept it, the likelihood of the best other pair (0: none).
    int candidatePass = 0;
    double candidateLikelihood = 0.0;
    double runnerUpLikelihood = 0.0;
    // The score of each member of the first candidate pair against an unsampled parent (natural log
    // of a likelihood ratio), set with the models of the pass that found the pair.
    double parentLod1 = 0.0;
    double parentLod2 = 0.0;

    bool isSeparator() const { return !id.empty() && id[0] == '*'; }
};

// Makes a record a new record again (every field at its start value), keeping the storage of its
// cells and identifier.
void renewIndividual(Individual& individual);

using AlleleTable = std::array<std::array<int, MaxAllelesPerLocus>, MaxLoci>;
using CountTable = std::array<std::array<float, MaxAllelesPerLocus>, MaxLoci>;

// Per locus the distinct allele sizes of some records with their copy counts (0 ends a row). A value:
// a run may keep several (the input catalogue, the stepping catalogue, one per iteration).
struct AlleleCatalogue {
    AlleleTable alleleValues{};
    CountTable alleleCounts{};
};

// The data object of one run: loci, records, catalogue and the engines' working tables.
struct ParentageData {
    // Slots [0, parentEnd): (male) parents; [parentEnd, femaleEnd): female parents (sexed);
    // then offspring up to offspringEnd. Reloading overwrites the slots it uses.
    std::vector<std::unique_ptr<Individual>> individuals;
    AlleleCatalogue catalogue;
    AlleleTable alleleLadder{};  // simulations: per locus the sizes in unit steps, 0 ends a row
    int parentEnd = 0;
    int uncollectedEnd = 0;
    int femaleEnd = 0;
    int uncollectedFemaleEnd = 0;
    int offspringEnd = 0;
    int individualCount = 0;
    int locusCount = 0;
    std::array<int, MaxLoci> locusUsed{};
    std::array<std::string, MaxLoci> locusNames{};
    int alleleDigits = 0;  // allele digit count of the run
    char steppingError = 0;
    std::array<std::unique_ptr<LocusModel>, MaxLoci> locusModels{};
    std::array<int, MaxLoci> unitDistances{};
    // Positions of every cell of the records loaded when they were written, contiguous per locus
    // ([locus * positionCount + slot]), written with index1/index2 by assignPositions for the pair search.
    std::vector<std::uint8_t> cellIndex1, cellIndex2;
    int positionCount = 0;
    // The full scan's summed chances of each parent transmitting one offspring's two alleles, per
    // parent and locus ([slot * locusCount + locus]): apart from the cells, which stay small.
    struct Transmissions {
        double first = 0.0, second = 0.0;
    };
    std::vector<Transmissions> transmissions;

    Individual& at(int slot) { return *individuals[slot]; }
    const Individual& at(int slot) const { return *individuals[slot]; }
    const GenotypeCell& cell(int slot, int locus) const { return individuals[slot]->genotypes[locus]; }
    const Transmissions& transmission(int slot, int locus) const {
        return transmissions[static_cast<std::size_t>(slot) * static_cast<std::size_t>(locusCount) +
                             static_cast<std::size_t>(locus)];
    }

    // Stores a freshly read record in a slot, destroying what an earlier load left there.
    void replaceIndividual(int slot, std::unique_ptr<Individual> individual);
    // A record for a slot about to be written again: the one an earlier load left there, made a new
    // record again but keeping its storage (else a new one). The slot stays empty until it is stored.
    std::unique_ptr<Individual> reusableIndividual(int slot);
    void replaceLocusModel(int locus, std::unique_ptr<LocusModel> model);
};

}  // namespace kivra
