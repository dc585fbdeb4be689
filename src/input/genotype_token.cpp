#include "input/genotype_token.h"

#include <charconv>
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
    constexpr std::size_t Room = 32;  // zeros written in place before the digits
    char buffer[Room + 16];           // any int in decimal after them
    char* const at = buffer + Room;
    const char* end = std::to_chars(at, buffer + sizeof buffer, allele).ptr;
    const std::size_t n = static_cast<std::size_t>(end - at);
    const std::size_t pad = static_cast<int>(n) < digits ? static_cast<std::size_t>(digits) - n : 0;
    if (pad > Room) return std::string(pad, '0') + std::string(at, n);
    for (std::size_t k = 1; k <= pad; ++k) at[-static_cast<std::ptrdiff_t>(k)] = '0';
    return std::string(at - pad, pad + n);
}

}  // namespace kivra
