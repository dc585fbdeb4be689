#pragma once

#include <string>
#include <string_view>

namespace kivra {

struct AllelePair {
    int allele1 = 0;
    int allele2 = 0;
};

// A genotype token is all digits and at most 9 of them (it must fit a signed 32-bit value).
bool isValidGenotypeToken(std::string_view token);

// Splits a valid token with the run's allele digit count d: value / 10^d and value mod 10^d.
AllelePair splitGenotypeToken(std::string_view token, int digits);

// An allele zero-padded on the left to d digits; longer alleles are written unchanged.
std::string padAllele(int allele, int digits);

}  // namespace kivra
