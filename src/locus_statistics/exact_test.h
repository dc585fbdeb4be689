#pragma once

#include <cstdint>
#include <vector>

namespace kivra {

// The genotypes of one locus as the test sees them: k alleles (each with at least one copy) and the
// count of every unordered genotype, cell index(i, j) of a lower triangle.
struct GenotypeCountTable {
    int k = 0;
    std::vector<long> counts;  // k (k + 1) / 2 cells

    static std::size_t index(int i, int j) {
        if (i < j) std::swap(i, j);
        return static_cast<std::size_t>(i) * (i + 1) / 2 + static_cast<std::size_t>(j);
    }
    long at(int i, int j) const { return counts[index(i, j)]; }
    long individuals() const;
    std::vector<long> alleleCopies() const;
};

// Length of the chain: steps run before the counting starts (so that it forgets where it began), then
// batches of steps that are counted.
struct ExactTestChain {
    int dememorization = 10000;
    int batches = 100;
    int batchSteps = 5000;
};

// The exact test of Hardy-Weinberg proportions by Markov chain (Guo & Thompson 1992). Among the
// genotype tables with the observed allele counts, the probability of a table under Hardy-Weinberg
// proportions given those counts is n! prod m_i! / (2n)! x 2^H / prod a_ij! (H heterozygotes, m_i
// copies of allele i, a_ij the genotype counts); the p-value is the probability of the tables no more
// likely than the observed one, estimated as the share of the counted steps of a Markov chain over the
// tables at which the chain's table is no more likely than the observed one.
//
// A step is Guo & Thompson's move: two genotypes ic and jd become id and jc (the allele counts stay).
// The two genotypes are those of two gene copies drawn among the 2n of the sample, from two different
// individuals, which swap places: under Hardy-Weinberg proportions every arrangement of the gene copies
// is equally likely, so every step is taken as drawn. (Drawing the four alleles at random and accepting
// by the Metropolis rule, as in the paper, leaves the chain almost still on the sparse tables of loci
// with many alleles in few individuals.) A table with a single possible arrangement (fewer than two
// alleles or individuals) gives 1.
double exactTestPValue(const GenotypeCountTable& table, std::uint64_t seed, const ExactTestChain& chain = {});

}  // namespace kivra
