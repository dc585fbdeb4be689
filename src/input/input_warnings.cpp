#include "input/input_warnings.h"

#include <map>
#include <vector>

#include "input/genotype_token.h"
#include "input/input_errors.h"

namespace kivra {
namespace {

bool allZeros(std::string_view token) {
    return token.find_first_not_of('0') == std::string_view::npos;
}

// Calls visit(identifier index, first genotype index) for every record of whole genotype tokens.
template <typename Visit>
void forEachRecord(const TokenList& tokens, int locusCount, bool separatorsAllowed, Visit&& visit) {
    const std::size_t loci = locusCount > 0 ? static_cast<std::size_t>(locusCount) : 0;
    std::size_t pos = 0;
    while (pos < tokens.size()) {
        const std::size_t record = pos++;
        if (separatorsAllowed && tokens[record][0] == '*') continue;
        if (tokens.size() - pos < loci) return;
        visit(record, pos);
        pos += loci;
    }
}

}  // namespace

std::string repeatedIdentifierWarning(const std::string& path, const TokenList& tokens, int locusCount,
                                      bool separatorsAllowed) {
    std::map<std::string_view, int> seen;
    std::vector<std::string_view> repeated;  // in the order of their second occurrence
    forEachRecord(tokens, locusCount, separatorsAllowed, [&](std::size_t record, std::size_t) {
        if (++seen[tokens[record]] == 2) repeated.push_back(tokens[record]);
    });
    if (repeated.empty()) return "";
    constexpr std::size_t Shown = 5;
    std::string text = "Warning: in file " + path + " an identifier stands for more than one record: ";
    for (std::size_t k = 0; k < repeated.size() && k < Shown; ++k)
        text +=
            (k ? ", " : "") + shownToken(repeated[k]) + " (" + std::to_string(seen[repeated[k]]) + " times)";
    if (repeated.size() > Shown) text += ", and " + std::to_string(repeated.size() - Shown) + " more";
    return text;
}

std::string noOffspringWarning(const std::string& path, const TokenList& tokens) {
    if (!tokens.empty()) return "";
    return "Warning: offspring file " + path + " holds no record: there is no offspring to allocate";
}

std::string digitCountWarning(const std::string& path, const TokenList& tokens, const TokenList* locusNames,
                              int locusCount, int digits) {
    if (digits <= 0) return "";
    const std::size_t runLength = 2 * static_cast<std::size_t>(digits);
    std::size_t count = 0;
    std::string first;
    forEachRecord(tokens, locusCount, false, [&](std::size_t record, std::size_t genotypes) {
        for (std::size_t l = 0; l < static_cast<std::size_t>(locusCount); ++l) {
            const std::string_view token = tokens[genotypes + l];
            if (token.size() == runLength || allZeros(token) || !isValidGenotypeToken(token)) continue;
            if (count++ > 0) continue;
            const AllelePair split = splitGenotypeToken(token, digits);
            const bool named = locusNames && l < locusNames->size();
            first = "record " + shownToken(tokens[record]) + ", locus " +
                    (named ? shownToken((*locusNames)[l]) : std::to_string(l + 1)) + ": " +
                    std::string(token) + " is read as " + std::to_string(split.allele1) + " and " +
                    std::to_string(split.allele2);
        }
    });
    if (count == 0) return "";
    std::string text = "Warning: in file " + path + ", " + std::to_string(count) +
                       (count == 1 ? " genotype is" : " genotypes are") + " not written with " +
                       std::to_string(digits) +
                       " digits an allele, as the run's first genotype is; the first, " + first;
    return text;
}

}  // namespace kivra
