#include "alleles/catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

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

// findAlleleSlot's answers for one row, looked up directly where the row's sizes span a small range.
class SlotLookup {
  public:
    explicit SlotLookup(const AlleleRow& row) : row_(row) {
        int end = 1;
        while (end < MaxAllelesPerLocus && row[end] != 0) ++end;
        int low = INT_MAX, high = INT_MIN;
        for (int k = 1; k < end; ++k) {
            low = std::min(low, row[k]);
            high = std::max(high, row[k]);
        }
        if (low > high || static_cast<long long>(high) - low >= MaxSpan) return;
        low_ = low;
        slots_.assign(static_cast<std::size_t>(high - low) + 1,
                      static_cast<std::uint8_t>(MaxAllelesPerLocus));
        for (int k = end - 1; k >= 1; --k)
            slots_[static_cast<std::size_t>(row[k] - low)] = static_cast<std::uint8_t>(k);
    }

    int slot(int allele) const {
        if (allele == row_[0] || allele == 0) return 0;
        if (slots_.empty()) return findAlleleSlot(row_, allele);
        const long long at = static_cast<long long>(allele) - low_;
        if (at < 0 || at >= static_cast<long long>(slots_.size())) return MaxAllelesPerLocus;
        return slots_[static_cast<std::size_t>(at)];
    }

  private:
    static constexpr long long MaxSpan = 1 << 16;
    const AlleleRow& row_;
    int low_ = 0;
    std::vector<std::uint8_t> slots_;
};

// Positions of the records [begin, end) at every locus, into the contiguous copies of `count` records;
// the first allele (locus by locus, record by record) that the rows lack is refused.
Status placeRecordsLocusByLocus(ParentageData& data, const AlleleTable& rows, const char* rowsName, int begin,
                                int end) {
    const auto count = static_cast<std::size_t>(data.individualCount);
    for (int l = 0; l < data.locusCount; ++l) {
        const SlotLookup lookup(rows[l]);
        for (int i = begin; i < end; ++i) {
            GenotypeCell& cell = data.individuals[i]->genotypes[l];
            for (auto [allele, index] : {std::pair<int, int*>{cell.allele1, &cell.index1},
                                         std::pair<int, int*>{cell.allele2, &cell.index2}}) {
                const int slot = lookup.slot(allele);
                if (slot == MaxAllelesPerLocus)
                    return Status::error("Allele " + std::to_string(allele) + " of locus " +
                                         data.locusNames[l] + " is not on the " + rowsName);
                *index = slot;
            }
            data.cellIndex1[l * count + i] = static_cast<std::uint8_t>(cell.index1);
            data.cellIndex2[l * count + i] = static_cast<std::uint8_t>(cell.index2);
        }
    }
    return {};
}

// The same, record by record (each record's cells are read once, in a row): only a table with an
// allele off the rows goes locus by locus again, for the message of the first one. The positions
// start at 0 (the callers clear them), which an undefined cell keeps: the cells of a locus not in use
// cost a test each, and a locus's look-up is made when its first defined cell needs it.
Status placeRecords(ParentageData& data, const AlleleTable& rows, const char* rowsName, int begin, int end) {
    const auto count = static_cast<std::size_t>(data.individualCount);
    const int loci = data.locusCount;
    std::vector<std::optional<SlotLookup>> lookups(static_cast<std::size_t>(std::max(loci, 0)));
    for (int i = begin; i < end; ++i) {
        GenotypeCell* cells = data.individuals[i]->genotypes.data();
        for (int l = 0; l < loci; ++l) {
            GenotypeCell& cell = cells[l];
            if ((cell.allele1 | cell.allele2) == 0) {
                cell.index1 = cell.index2 = 0;
                continue;
            }
            std::optional<SlotLookup>& lookup = lookups[static_cast<std::size_t>(l)];
            if (!lookup) lookup.emplace(rows[l]);
            const int slot1 = lookup->slot(cell.allele1), slot2 = lookup->slot(cell.allele2);
            if (slot1 == MaxAllelesPerLocus || slot2 == MaxAllelesPerLocus)
                return placeRecordsLocusByLocus(data, rows, rowsName, begin, end);
            cell.index1 = slot1;
            cell.index2 = slot2;
            data.cellIndex1[l * count + i] = static_cast<std::uint8_t>(slot1);
            data.cellIndex2[l * count + i] = static_cast<std::uint8_t>(slot2);
        }
    }
    return {};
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

Status countCatalogue(const ParentageData& data, int begin, int end, AlleleCatalogue& catalogue,
                      const std::vector<SlotSource>& sources) {
    for (int l = 0; l < data.locusCount; ++l) {
        catalogue.alleleValues[l].fill(0);
        catalogue.alleleCounts[l].fill(0.0f);
    }
    // The slot of every size met so far at the locus, looked up directly for the sizes below
    // DirectSizes (any size the digits of a genotype token can write in practice); the others are
    // searched on the row.
    constexpr int DirectSizes = 1 << 16;
    constexpr std::uint8_t NoSlot = 0xFF;
    static_assert(MaxAllelesPerLocus < NoSlot);
    std::vector<std::uint8_t> slotOf(DirectSizes, NoSlot);
    for (int l = 0; l < data.locusCount; ++l) {
        AlleleRow& row = catalogue.alleleValues[l];
        auto& counts = catalogue.alleleCounts[l];
        int distinct = 0;
        Status status;
        for (int which = 0; which < 2 && status; ++which) {
            for (int i = begin; i < end; ++i) {
                const GenotypeCell& cell = data.individuals[i]->genotypes[l];
                const int allele = which == 0 ? cell.allele1 : cell.allele2;
                if (allele == 0) continue;
                const bool direct = allele > 0 && allele < DirectSizes;
                int slot = direct ? slotOf[allele] : findAlleleSlot(row, allele);
                if (slot == NoSlot || slot == MaxAllelesPerLocus) {
                    if (distinct == MaxAllelesPerLocus) {
                        status =
                            Status::error(tooManyAllelesMessage(data.locusNames[l], sourcePath(sources, i)));
                        break;
                    }
                    slot = distinct++;
                    row[slot] = allele;
                    if (direct) slotOf[allele] = static_cast<std::uint8_t>(slot);
                }
                counts[slot] += 1.0f;
            }
        }
        if (!status) return status;
        for (int k = 0; k < distinct; ++k)
            if (row[k] > 0 && row[k] < DirectSizes) slotOf[row[k]] = NoSlot;
    }
    return {};
}

Status buildCatalogue(ParentageData& data, const std::vector<SlotSource>& sources) {
    return countCatalogue(data, 0, data.individualCount, data.catalogue, sources);
}

void sortCatalogue(AlleleCatalogue& catalogue, int locusCount) {
    for (int l = 0; l < locusCount; ++l) {
        AlleleRow& row = catalogue.alleleValues[l];
        auto& counts = catalogue.alleleCounts[l];
        int n = 0;
        while (n < MaxAllelesPerLocus && row[n] != 0) ++n;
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

void sortCatalogue(ParentageData& data) {
    sortCatalogue(data.catalogue, data.locusCount);
}

Status assignPositions(ParentageData& data, const AlleleTable& rows, const char* rowsName) {
    const std::size_t count = static_cast<std::size_t>(data.individualCount);
    data.positionCount = 0;
    data.cellIndex1.assign(count * data.locusCount, 0);
    data.cellIndex2.assign(count * data.locusCount, 0);
    if (Status st = placeRecords(data, rows, rowsName, 0, data.individualCount); !st) return st;
    data.positionCount = data.individualCount;
    return {};
}

Status extendPositions(ParentageData& data, const AlleleTable& rows, const char* rowsName) {
    const int placed = data.positionCount;
    if (placed <= 0 || placed > data.individualCount) return assignPositions(data, rows, rowsName);
    const auto count = static_cast<std::size_t>(data.individualCount);
    const auto before = static_cast<std::size_t>(placed);
    // The rows widen in place, the last locus first: a row only moves up, over rows already moved.
    const auto loci = static_cast<std::size_t>(data.locusCount);
    for (std::vector<std::uint8_t>* index : {&data.cellIndex1, &data.cellIndex2}) {
        index->resize(count * loci, 0);
        for (std::size_t l = loci; l-- > 0;) {
            const auto from = index->begin() + static_cast<std::ptrdiff_t>(l * before);
            const auto to = index->begin() + static_cast<std::ptrdiff_t>(l * count);
            std::copy_backward(from, from + static_cast<std::ptrdiff_t>(before),
                               to + static_cast<std::ptrdiff_t>(before));
            std::fill(to + static_cast<std::ptrdiff_t>(before), to + static_cast<std::ptrdiff_t>(count), 0);
        }
    }
    data.positionCount = 0;
    if (Status st = placeRecords(data, rows, rowsName, placed, data.individualCount); !st) return st;
    data.positionCount = data.individualCount;
    return {};
}

void reportCatalogue(TextWriter& out, const ParentageData& data, const AlleleCatalogue& catalogue,
                     const std::string& title) {
    out.text(title).endl(2);
    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] != 1) continue;
        const AlleleRow& row = catalogue.alleleValues[l];
        const auto& counts = catalogue.alleleCounts[l];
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
