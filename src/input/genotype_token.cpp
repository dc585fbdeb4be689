#include "input/genotype_token.h"

#include <cstdint>

#include "model/capacities.h"

namespace kivra {

bool isValidGenotypeToken(std::string_view token) {
    if (token.empty() || token.size() > static_cast<std::size_t>(MaxGenotypeTokenDigits)) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}

AllelePair splitGenotypeToken(std::string_view token, int digits) {
    std::int64_t value = 0;
    for (char c : token) value = value * 10 + (c - '0');
    std::int64_t divisor = 1;
    for (int k = 0; k < digits && divisor <= value; ++k) divisor *= 10;
    return {static_cast<int>(value / divisor), static_cast<int>(value % divisor)};
}

std::string padAllele(int allele, int digits) {
    std::string text = std::to_string(allele);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace kivra
