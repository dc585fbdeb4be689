#include "locus_statistics/genotype_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kivra {

long LocusGenotypes::definedCopies() const {
    long total = 0;
    for (long c : alleleCounts) total += c;
    return total;
}

double LocusGenotypes::frequency(int i) const {
    const long total = definedCopies();
    return total > 0 ? static_cast<double>(alleleCounts[i]) / static_cast<double>(total) : 0.0;
}

std::vector<double> LocusGenotypes::frequencies() const {
    std::vector<double> p(sizes.size());
    for (int i = 0; i < alleleCount(); ++i) p[i] = frequency(i);
    return p;
}

Status countLocusGenotypes(const ParentageData& data, RecordRange range,
                           const std::vector<SlotSource>& sources, std::vector<LocusGenotypes>& loci) {
    // Separators have all-zero cells: they add nothing to the catalogue, but must not count as missing.
    AlleleCatalogue catalogue;
    if (Status st = countCatalogue(data, range.begin, range.end, catalogue, sources); !st) return st;
    sortCatalogue(catalogue, data.locusCount);

    loci.assign(data.locusCount, LocusGenotypes{});
    // The slot of each size of the row, looked up directly for the sizes below DirectSizes.
    constexpr int DirectSizes = 1 << 16;
    std::vector<std::uint8_t> slotOf(DirectSizes, 0);
    for (int l = 0; l < data.locusCount; ++l) {
        LocusGenotypes& locus = loci[l];
        const AlleleRow& row = catalogue.alleleValues[l];
        for (int k = 0; k < MaxAllelesPerLocus && row[k] != 0; ++k)
            if (row[k] > 0 && row[k] < DirectSizes) slotOf[row[k]] = static_cast<std::uint8_t>(k);
        const auto slotOfAllele = [&](int allele) -> int {
            return allele > 0 && allele < DirectSizes ? slotOf[allele] : findAlleleSlot(row, allele);
        };
        for (int k = 0; k < MaxAllelesPerLocus && row[k] != 0; ++k) {
            locus.sizes.push_back(row[k]);
            locus.alleleCounts.push_back(static_cast<long>(catalogue.alleleCounts[l][k]));
        }
        const int k = locus.alleleCount();
        locus.genotypeCounts.assign(static_cast<std::size_t>(k) * (k + 1) / 2, 0);
        for (int slot = range.begin; slot < range.end; ++slot) {
            const Individual& individual = data.at(slot);
            if (individual.isSeparator()) continue;
            const GenotypeCell& cell = individual.genotypes[l];
            if (cell.allele1 == 0 || cell.allele2 == 0) {
                ++locus.missing;
                continue;
            }
            const int i = slotOfAllele(cell.allele1);
            const int j = slotOfAllele(cell.allele2);
            ++locus.genotypeCounts[LocusGenotypes::index(i, j)];
            ++locus.typed;
            if (i != j) ++locus.heterozygotes;
        }
    }
    return {};
}

}  // namespace kivra
