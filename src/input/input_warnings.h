#pragma once

#include <string>

#include "input/tokens.h"

namespace kivra {

// Things in the input files that a run goes on with but that the user should hear about. Each
// returns the warning, or empty when there is nothing to say.

// Identifiers that occur more than once in one parental file (group separators aside).
std::string repeatedIdentifierWarning(const std::string& path, const TokenList& tokens, int locusCount,
                                      bool separatorsAllowed);

// An offspring file without a record: the run has nothing to allocate.
std::string noOffspringWarning(const std::string& path, const TokenList& tokens);

// Offspring genotypes of another length than the run's genotypes (2 x digits characters): they are
// split with the run's digit count all the same. Undefined genotypes (all zeros) read alike at any
// length and are not counted.
std::string digitCountWarning(const std::string& path, const TokenList& tokens, const TokenList* locusNames,
                              int locusCount, int digits);

}  // namespace kivra
