#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "alleles/catalogue.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The records of one set of individuals: slots [begin, end) of the loaded table, group separators
// left out.
struct RecordRange {
    int begin = 0;
    int end = 0;
};

// What one set of individuals shows at one locus.
struct LocusGenotypes {
    std::vector<int> sizes;          // the distinct allele sizes, ascending
    std::vector<long> alleleCounts;  // copies of each size, over every defined allele
    // Individuals with a genotype of two alleles at each pair of sizes: genotypeCounts[index(i, j)].
    std::vector<long> genotypeCounts;
    int typed = 0;          // individuals with both alleles defined
    int missing = 0;        // individuals with an undefined allele
    int heterozygotes = 0;  // typed individuals with two different alleles

    int alleleCount() const { return static_cast<int>(sizes.size()); }
    long definedCopies() const;
    // Frequency of size i among the defined copies.
    double frequency(int i) const;
    std::vector<double> frequencies() const;

    long genotypeCount(int i, int j) const { return genotypeCounts[index(i, j)]; }
    static std::size_t index(int i, int j) {
        if (i < j) std::swap(i, j);
        return static_cast<std::size_t>(i) * (i + 1) / 2 + static_cast<std::size_t>(j);
    }
};

// Counts the sizes, their copies and the genotypes of the records of range at every locus below
// locusCount. The sizes and copies are those of the program's allele catalogue (the counts the
// simulations draw their allele frequencies from). Fails when a locus has more than
// MaxAllelesPerLocus sizes, naming the locus and the file of the record (from sources).
Status countLocusGenotypes(const ParentageData& data, RecordRange range,
                           const std::vector<SlotSource>& sources, std::vector<LocusGenotypes>& loci);

}  // namespace kivra
