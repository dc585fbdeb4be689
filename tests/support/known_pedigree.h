#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace kivra::test {

// A population of known parentage, drawn with a generator of its own (not the program's random
// source or producers): per locus allele frequencies of a flat Dirichlet draw over evenly stepped
// sizes, parents in Hardy-Weinberg and linkage equilibrium, offspring of two parents drawn at random
// from the whole population (sexed: a male and a female), each offspring allele read off by one
// repeat unit (80% of the errors) or two (20%) with probability errorRate. Only the sampled parents
// are written to the parental files.
struct PedigreeDesign {
    bool sexed = false;
    int loci = 10;
    int alleles = 10;    // per locus
    int sampled = 80;    // collected parents (sexed: of each sex)
    int unsampled = 20;  // parents of the population missing from the files (sexed: of each sex)
    int offspring = 250;
    double errorRate = 0.02;
    std::uint64_t seed = 1;
};

struct KnownPedigree {
    std::string loci;            // names-of-loci file
    std::string parents;         // non-sexed collected parents
    std::string males, females;  // sexed collected parents
    std::string offspringFile;
    // Per offspring identifier, its true parents (sexed: male, female); "" for an unsampled one.
    std::map<std::string, std::pair<std::string, std::string>> trueParents;
};

KnownPedigree generatePedigree(const PedigreeDesign& design);

// The simulation's error model matching the design's errors: "P-2,P-1,P0,P+1,P+2". Only error
// rates whose five probabilities sum to 1 exactly in the program's order are offered (0, 0.02).
std::string errorModelOption(double errorRate);

}  // namespace kivra::test
