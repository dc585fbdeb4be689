#include "simulation/drawn_genotypes.h"

#include <charconv>
#include <memory>
#include <string_view>

#include "input/genotype_token.h"
#include "model/capacities.h"
#include "simulation/parent_generation.h"

namespace kivra {
namespace {

// Writes allele zero-padded to digits at `at`; the characters written.
std::size_t putPadded(int allele, int digits, char* at) {
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, allele);
    const std::size_t n = error == std::errc() ? static_cast<std::size_t>(end - text) : 0;
    std::size_t pad = static_cast<int>(n) < digits ? static_cast<std::size_t>(digits) - n : 0;
    for (std::size_t k = 0; k < pad; ++k) at[k] = '0';
    for (std::size_t k = 0; k < n; ++k) at[pad + k] = text[k];
    return pad + n;
}

void writeSlot(TextWriter& out, int slot) {
    out.leftField(std::to_string(slot), 3).text(" ");
}

}  // namespace

namespace {

// 10^digits when sizes below it make tokens of 2 x digits characters that read back as themselves,
// else 0.
int paddedLimit(int digits) {
    if (digits < 1 || 2 * digits > MaxGenotypeTokenDigits) return 0;
    int limit = 1;
    for (int k = 0; k < digits; ++k) limit *= 10;
    return limit;
}

// drawnCell with paddedLimit(digits) at hand: sizes within it are the cell as they are.
bool drawnCell(int allele1, int allele2, int digits, int limit, std::size_t length, GenotypeCell& cell) {
    if (allele1 >= 0 && allele2 >= 0 && allele1 < limit && allele2 < limit &&
        (length == 0 || length == 2 * static_cast<std::size_t>(digits))) {
        cell.allele1 = allele1;
        cell.allele2 = allele2;
        return true;
    }
    return drawnCell(allele1, allele2, digits, length, cell);
}

}  // namespace

bool drawnCell(int allele1, int allele2, int digits, std::size_t length, GenotypeCell& cell) {
    // Sizes within their padding make a token of 2 x digits characters that reads back as themselves.
    if (digits >= 1 && 2 * digits <= MaxGenotypeTokenDigits && allele1 >= 0 && allele2 >= 0) {
        int limit = 1;
        for (int k = 0; k < digits; ++k) limit *= 10;
        if (allele1 < limit && allele2 < limit) {
            if (length > 0 && length != 2 * static_cast<std::size_t>(digits)) return false;
            cell.allele1 = allele1;
            cell.allele2 = allele2;
            return true;
        }
    }
    if (allele1 < 0 || allele2 < 0 || digits > 12) return false;
    char token[48];
    std::size_t n = putPadded(allele1, digits, token);
    n += putPadded(allele2, digits, token + n);
    const std::string_view text(token, n);
    if (!isValidGenotypeToken(text) || (length > 0 && n != length)) return false;
    const AllelePair alleles = splitGenotypeToken(text, digits);
    cell.allele1 = alleles.allele1;
    cell.allele2 = alleles.allele2;
    return true;
}

void writeGeneratedIndividuals(const DrawnRecords& drawn, int digits, TextWriter& out) {
    for (int r = 0; r < drawn.count(); ++r) {
        const int* v = drawn.record(r) + drawn.lead;
        out.text(GeneratedIdentifier).text(" ");
        for (int l = 0; l < drawn.locusCount; ++l)
            out.text(padAllele(v[2 * l], digits)).text(padAllele(v[2 * l + 1], digits)).text(" ");
        out.endl();
    }
}

bool appendGeneratedIndividuals(ParentageData& data, const DrawnRecords& drawn, int slot) {
    const int count = drawn.count();
    if (static_cast<long long>(slot) + count > MaxIndividuals || drawn.locusCount != data.locusCount)
        return false;
    const int digits = data.alleleDigits;
    const int limit = paddedLimit(digits);
    const std::size_t length = digits > 0 ? 2 * static_cast<std::size_t>(digits) : 0;
    std::vector<std::unique_ptr<Individual>> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        const int* v = drawn.record(r) + drawn.lead;
        auto individual = data.reusableIndividual(slot + r);
        individual->genotypes.assign(static_cast<std::size_t>(data.locusCount), GenotypeCell{});
        individual->id = GeneratedIdentifier;
        for (int l = 0; l < data.locusCount; ++l) {
            GenotypeCell cell;
            if (!drawnCell(v[2 * l], v[2 * l + 1], digits, limit, length, cell)) return false;
            if (data.locusUsed[l] == 1) individual->genotypes[static_cast<std::size_t>(l)] = cell;
        }
        records.push_back(std::move(individual));
    }
    for (auto& record : records) data.replaceIndividual(slot++, std::move(record));
    return true;
}

void writeDrawnPseudoOffspring(const DrawnRecords& drawn, int digits, TextWriter& out) {
    for (int r = 0; r < drawn.count(); ++r) {
        const int* v = drawn.record(r);
        for (int k = 0; k < drawn.lead; ++k) writeSlot(out, v[k]);
        v += drawn.lead;
        for (int l = 0; l < drawn.locusCount; ++l)
            out.text(padAllele(v[2 * l], digits)).text(padAllele(v[2 * l + 1], digits)).text(" ");
        out.endl();
    }
}

bool appendDrawnPseudoOffspring(ParentageData& data, const DrawnRecords& drawn) {
    const int count = drawn.count();
    const int parents = data.individualCount;
    if (drawn.lead != 2 || drawn.locusCount != data.locusCount ||
        static_cast<long long>(parents) + count > MaxIndividuals)
        return false;
    const int digits = data.alleleDigits;
    const int limit = paddedLimit(digits);
    std::vector<std::unique_ptr<Individual>> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        const int* v = drawn.record(r);
        if (v[0] < 0 || v[0] >= parents || v[1] < 0 || v[1] >= parents) return false;
        auto individual = data.reusableIndividual(parents + r);
        individual->genotypes.assign(static_cast<std::size_t>(data.locusCount), GenotypeCell{});
        individual->trueParent1 = v[0];
        individual->trueParent2 = v[1];
        for (int l = 0; l < data.locusCount; ++l) {
            GenotypeCell cell;
            if (!drawnCell(v[2 + 2 * l], v[3 + 2 * l], digits, limit, 0, cell)) return false;
            if (data.locusUsed[l] == 1) individual->genotypes[static_cast<std::size_t>(l)] = cell;
        }
        records.push_back(std::move(individual));
    }
    int slot = parents;
    for (auto& record : records) data.replaceIndividual(slot++, std::move(record));
    data.individualCount = data.offspringEnd = slot;
    return true;
}

}  // namespace kivra
