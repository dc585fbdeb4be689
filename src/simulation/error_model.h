#pragma once

#include "model/error_model.h"
#include "model/status.h"

namespace kivra {

enum class SimulationMode { NonSexed, Sexed };

inline constexpr const char* FocalAlleleMessage = "Focal allele must be between 0.9 and 1.0";
inline constexpr const char* NegativeProbabilityMessage = "Probabilities must not be negative";
inline constexpr const char* SumMessageNonSexed = "Sum of probabilities must be 1";
inline constexpr const char* SumMessageSexed = "Sum of probabilities must be 1 !";

// The check of the five production probabilities when their form is confirmed; the first failing
// test gives its message:
//  1. pFocal outside [0.9, 1.0] (or not a number): FocalAlleleMessage;
//  2. any other probability below 0: NegativeProbabilityMessage;
//  3. the sum ((((pMinus2 + pPlus2) + pMinus1) + pPlus1) + pFocal), formed in this order, more than
//     1e-9 away from 1 (or not a number): the sum message of the mode.
Status validateErrorModel(double pMinus2, double pMinus1, double pFocal, double pPlus1, double pPlus2,
                          SimulationMode mode);

}  // namespace kivra
