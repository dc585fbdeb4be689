#include "input/genotype_checks.h"

#include <cstdint>

#include "input/tokens.h"

namespace kivra {
namespace {

bool startsWithStar(std::string_view token) {
    return !token.empty() && token[0] == '*';
}

// Walks the R records that pass A and pass B read from the start of the file, calling
// visit for every genotype token read.
template <typename Visit>
void walkCheckedRecords(const TokenList& tokens, int locusCount, bool separatorsAllowed, Visit&& visit) {
    const std::int64_t total = static_cast<std::int64_t>(tokens.size());
    const std::int64_t separators = separatorsAllowed ? countSeparatorTokens(tokens) : 0;
    const std::int64_t records = separators + (total - separators) / (locusCount + 1);
    std::size_t pos = 0;
    for (std::int64_t r = 0; r < records; ++r) {
        if (pos >= tokens.size()) return;
        const std::string_view first = tokens[pos++];
        if (separatorsAllowed && startsWithStar(first)) continue;
        for (int k = 0; k < locusCount; ++k) {
            if (pos >= tokens.size()) return;
            visit(tokens[pos++]);
        }
    }
}

}  // namespace

int countSeparatorTokens(const TokenList& tokens) {
    int count = 0;
    for (const std::string_view t : tokens)
        if (startsWithStar(t)) ++count;
    return count;
}

bool checkGenotypeDigits(const TokenList& tokens, int locusCount, bool separatorsAllowed) {
    std::int64_t even = 0;
    walkCheckedRecords(tokens, locusCount, separatorsAllowed, [&](std::string_view token) {
        if (token.size() % 2 == 0 && token.size() <= 1000) ++even;
    });
    const std::int64_t total = static_cast<std::int64_t>(tokens.size());
    const std::int64_t separators = separatorsAllowed ? countSeparatorTokens(tokens) : 0;
    return even == (total - separators) * locusCount / (locusCount + 1);
}

bool breaksZeroRule(std::string_view token, ZeroRule rule) {
    const std::size_t half = token.size() / 2;
    std::size_t z1 = 0, z2 = 0;
    for (std::size_t k = 0; k < token.size(); ++k)
        if (token[k] == '0') ++(k < half ? z1 : z2);
    const bool firstUndefined = z1 == half;
    const bool secondUndefined = z2 == half;
    if (rule == ZeroRule::NoUndefinedAllele) return firstUndefined || secondUndefined;
    return firstUndefined != secondUndefined;
}

bool checkGenotypeZeros(const TokenList& tokens, int locusCount, bool separatorsAllowed, ZeroRule rule) {
    bool passed = true;
    walkCheckedRecords(tokens, locusCount, separatorsAllowed, [&](std::string_view token) {
        if (breaksZeroRule(token, rule)) passed = false;
    });
    return passed;
}

}  // namespace kivra
