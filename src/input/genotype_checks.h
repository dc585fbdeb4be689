#pragma once

#include "input/tokens.h"

namespace kivra {

enum class ZeroRule { NoUndefinedAllele, BothOrNone };

// Pass A: the number of even-length genotype tokens must match the token total of the file.
bool checkGenotypeDigits(const TokenList& tokens, int locusCount, bool separatorsAllowed);

// One genotype token against a rule of pass B: half its characters are the first allele, and an allele
// whose characters are all "0" is undefined.
bool breaksZeroRule(std::string_view token, ZeroRule rule);

// Pass B (after pass A passed): undefined alleles written as strings of 0s, by rule.
bool checkGenotypeZeros(const TokenList& tokens, int locusCount, bool separatorsAllowed, ZeroRule rule);

// Number of tokens starting with '*'.
int countSeparatorTokens(const TokenList& tokens);

}  // namespace kivra
