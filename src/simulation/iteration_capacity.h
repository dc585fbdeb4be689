#pragma once

#include <initializer_list>

#include "model/status.h"

namespace kivra {

// What an iteration's table must hold: every parent it draws from and every pseudo-offspring, in at
// most MaxIndividuals records. The setup chain refuses sizes beyond that; the engines check again
// before anything is generated, so that a caller that skips the chain gets a message, never a
// conversion out of range.

// Each estimated group size and the pseudo-offspring count fit the table on their own.
Status checkIterationSizes(std::initializer_list<double> estimates, int pseudoOffspringCount);

// The parents of the pools and the pseudo-offspring of an iteration fit the table together.
Status checkIterationRecords(long long records);

}  // namespace kivra
