#pragma once

namespace kivra {

inline constexpr int MaxLoci = 50;
inline constexpr int MaxIndividuals = 50000;
inline constexpr int MaxAllelesPerLocus = 100;
inline constexpr int MaxLocusNameLength = 14;     // stored in 15 characters
inline constexpr int MaxIdentifierLength = 15;    // stored in 16 characters
inline constexpr int MaxGenotypeTokenDigits = 9;  // must fit a signed 32-bit value
inline constexpr int MaxCandidatePairs = 5;

}  // namespace kivra
