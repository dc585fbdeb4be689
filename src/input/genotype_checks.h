#pragma once

#include <string>
#include <vector>

namespace kivra {

enum class ZeroRule { NoUndefinedAllele, BothOrNone };

// Pass A: the number of even-length genotype tokens must match the token total of the file.
bool checkGenotypeDigits(const std::vector<std::string>& tokens, int locusCount, bool separatorsAllowed);
bool checkGenotypeDigits(const std::string& path, int locusCount, bool separatorsAllowed);

// Pass B (after pass A passed): undefined alleles written as strings of 0s, by rule.
bool checkGenotypeZeros(const std::vector<std::string>& tokens, int locusCount, bool separatorsAllowed,
                        ZeroRule rule);
bool checkGenotypeZeros(const std::string& path, int locusCount, bool separatorsAllowed, ZeroRule rule);

// Number of tokens starting with '*'.
int countSeparatorTokens(const std::vector<std::string>& tokens);

}  // namespace kivra
