#include "allocation/transmission_table.h"

#include <algorithm>

namespace kivra {
namespace {

// 64 MB of sums; a pass over more parents and alleles than that makes the rest per offspring.
constexpr std::size_t MostTabledSums = std::size_t{8} << 20;

}  // namespace

void transmissionRow(const ParentageData& data, int locus, int position, int parentBegin, int parentCount,
                     double* row) {
    const LocusModel& m = *data.locusModels[locus];
    // The matrix column of the offspring allele, indexed by the parent's allele position; the cells
    // outside the model's alleleCount x alleleCount square are 0.
    double column[MaxAllelesPerLocus];
    const int n = std::clamp(m.alleleCount, 1, MaxAllelesPerLocus);
    for (int a = 0; a < n; ++a) column[a] = m.at(a, position);
    for (int a = n; a < MaxAllelesPerLocus; ++a) column[a] = 0.0;
    const std::size_t count = static_cast<std::size_t>(data.positionCount);
    const int positioned = std::clamp(data.positionCount - parentBegin, 0, parentCount);
    if (positioned > 0) {
        const std::uint8_t* first = data.cellIndex1.data() + locus * count + parentBegin;
        const std::uint8_t* second = data.cellIndex2.data() + locus * count + parentBegin;
        for (int p = 0; p < positioned; ++p) row[p] = column[second[p]] + column[first[p]];
    }
    for (int p = positioned; p < parentCount; ++p) row[p] = column[0] + column[0];
}

void TransmissionTable::build(const ParentageData& data, int parentCount,
                              const std::vector<std::uint8_t>& wanted) {
    parentCount_ = std::max(parentCount, 0);
    const std::size_t slots = static_cast<std::size_t>(data.locusCount) * MaxAllelesPerLocus;
    rowOf_.assign(slots, -1);
    std::size_t rows = 0;
    const std::size_t most = parentCount_ == 0 ? slots : MostTabledSums / parentCount_;
    for (std::size_t k = 0; k < slots && k < wanted.size(); ++k)
        if (wanted[k] && rows < most) rowOf_[k] = static_cast<int>(rows++);
    rowCount_ = static_cast<int>(rows);
    const std::size_t size = std::max<std::size_t>(rows * parentCount_, 1);
    if (capacity_ < size) {
        sums_.reset(new double[size]);
        capacity_ = size;
    }
    for (int l = 0; l < data.locusCount; ++l)
        for (int j = 0; j < MaxAllelesPerLocus; ++j) {
            const int r = rowOf_[static_cast<std::size_t>(l) * MaxAllelesPerLocus + j];
            if (r >= 0)
                transmissionRow(data, l, j, 0, parentCount_,
                                sums_.get() + static_cast<std::size_t>(r) * parentCount_);
        }
    classCounts_.assign(rows, 0);
    if (classSums_.size() < rows * MostSumClasses) classSums_.resize(rows * MostSumClasses);
    // Readable 3 bytes past the last row, for reads of 4 bytes at a time.
    if (classes_.size() < rows * parentCount_ + 3) classes_.resize(rows * parentCount_ + 3);
    for (std::size_t r = 0; r < rows; ++r) classify(static_cast<int>(r));
}

void TransmissionTable::classify(int number) {
    const double* sums = row(number);
    double* distinct = classSums_.data() + static_cast<std::size_t>(number) * MostSumClasses;
    std::uint8_t* classes = classes_.data() + static_cast<std::size_t>(number) * parentCount_;
    int count = 0;
    for (int p = 0; p < parentCount_; ++p) {
        // The class of an equal sum met before (the sums are distinct), without a branch per class.
        int c = count;
        for (int j = 0; j < count; ++j) c = distinct[j] == sums[p] ? j : c;
        if (c == count) {
            if (count == MostSumClasses) return;  // too many: the row keeps classCount 0
            distinct[count++] = sums[p];
        }
        classes[p] = static_cast<std::uint8_t>(c);
    }
    classCounts_[static_cast<std::size_t>(number)] = static_cast<std::uint8_t>(count);
}

}  // namespace kivra
