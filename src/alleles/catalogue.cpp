#include "alleles/catalogue.h"

#include <algorithm>

#include "input/input_errors.h"

namespace kivra {
namespace {

const std::string& sourcePath(const std::vector<SlotSource>& sources, int slot) {
    static const std::string unknown = "(unknown)";
    const std::string* path = &unknown;
    for (const auto& s : sources)
        if (slot >= s.firstSlot) path = &s.path;
    return *path;
}

}  // namespace

int findAlleleSlot(const AlleleRow& row, int allele) {
    if (allele == row[0] || allele == 0) return 0;
    for (int k = 1; k < MaxAllelesPerLocus; ++k) {
        if (row[k] == allele) return k;
        if (row[k] == 0) break;  // the filled slots come first; an empty slot never holds a size
    }
    return MaxAllelesPerLocus;
}

Status buildCatalogue(ParentageData& data, const std::vector<SlotSource>& sources) {
    for (int l = 0; l < data.locusCount; ++l) {
        data.alleleValues[l].fill(0);
        data.alleleCounts[l].fill(0.0f);
    }
    for (int l = 0; l < data.locusCount; ++l) {
        AlleleRow& row = data.alleleValues[l];
        auto& counts = data.alleleCounts[l];
        data.distinctCount = 0;
        for (int which = 0; which < 2; ++which) {
            for (int i = 0; i < data.individualCount; ++i) {
                GenotypeCell& cell = data.individuals[i]->genotypes[l];
                const int allele = which == 0 ? cell.allele1 : cell.allele2;
                int& index = which == 0 ? cell.index1 : cell.index2;
                if (allele == 0) {
                    index = 0;
                    continue;
                }
                int slot = findAlleleSlot(row, allele);
                if (slot == MaxAllelesPerLocus) {
                    if (data.distinctCount == MaxAllelesPerLocus)
                        return Status::error(
                            tooManyAllelesMessage(data.locusNames[l], sourcePath(sources, i)));
                    slot = data.distinctCount++;
                    row[slot] = allele;
                }
                index = slot;
                counts[slot] += 1.0f;
            }
        }
    }
    return {};
}

void sortCatalogue(ParentageData& data) {
    for (int l = 0; l < data.locusCount; ++l) {
        AlleleRow& row = data.alleleValues[l];
        auto& counts = data.alleleCounts[l];
        int n = 0;
        while (n < MaxAllelesPerLocus && row[n] != 0) ++n;
        data.catalogueSize = std::max(n, 1);
        std::array<std::pair<int, float>, MaxAllelesPerLocus> entries;
        for (int k = 0; k < n; ++k) entries[k] = {row[k], counts[k]};
        std::sort(entries.begin(), entries.begin() + n,
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int k = 0; k < n; ++k) {
            row[k] = entries[k].first;
            counts[k] = entries[k].second;
        }
    }
}

void assignIndices(ParentageData& data) {
    const std::size_t count = static_cast<std::size_t>(data.individualCount);
    data.cellIndex1.assign(count * data.locusCount, 0);
    data.cellIndex2.assign(count * data.locusCount, 0);
    for (int l = 0; l < data.locusCount; ++l) {
        const AlleleRow& row = data.alleleValues[l];
        for (int i = 0; i < data.individualCount; ++i) {
            GenotypeCell& cell = data.individuals[i]->genotypes[l];
            cell.index1 = findAlleleSlot(row, cell.allele1);
            cell.index2 = findAlleleSlot(row, cell.allele2);
            data.cellIndex1[l * count + i] = static_cast<std::uint8_t>(cell.index1);
            data.cellIndex2[l * count + i] = static_cast<std::uint8_t>(cell.index2);
        }
    }
}

void reportCatalogue(TextWriter& out, const ParentageData& data, const std::string& title) {
    out.text(title).endl(2);
    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] != 1) continue;
        const AlleleRow& row = data.alleleValues[l];
        const auto& counts = data.alleleCounts[l];
        float defined = 0.0f;
        for (int k = 0; k < MaxAllelesPerLocus; ++k)
            if (row[k] != 0) defined += counts[k];
        out.text(data.locusNames[l]).tab();
        for (int k = 0; k < MaxAllelesPerLocus; ++k)
            if (row[k] != 0) out.num(row[k]).tab();
        out.endl();
        out.text("frequency").tab();
        double sum = 0.0;
        for (int k = 0; k < MaxAllelesPerLocus; ++k) {
            if (row[k] == 0) continue;
            const float frequency = counts[k] / defined;
            sum += frequency;
            out.num(static_cast<double>(frequency)).tab();
        }
        out.endl();
        out.text("sum total").tab().num(sum).endl(2);
    }
}

}  // namespace kivra
