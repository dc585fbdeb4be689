#pragma once

namespace kivra {

inline constexpr int MaxLoci = 50;
inline constexpr int MaxIndividuals = 50000;
inline constexpr int MaxAllelesPerLocus = 100;
inline constexpr int MaxLocusNameLength = 14;     // bytes, stored in 15 with the terminator
inline constexpr int MaxIdentifierLength = 15;    // bytes, stored in 16 with the terminator
inline constexpr int MaxGenotypeTokenDigits = 9;  // must fit a signed 32-bit value
inline constexpr int MaxCandidatePairs = 5;

}  // namespace kivra
