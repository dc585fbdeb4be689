#include "allocation/transmission_table.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <limits>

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

namespace {

// The classes of n sums (see TransmissionTable::classes) into classes and their distinct sums into
// distinct (MostSumClasses places, unused ones NaN, which equals nothing); their number, or -1 when
// there are more. Four places are compared at a time.
__attribute__((target("avx2"))) int classifyAvx2(const double* sums, int n, double* distinct,
                                                 std::uint8_t* classes) {
    int count = 0;
    for (int p = 0; p < n; ++p) {
        const __m256d v = _mm256_set1_pd(sums[p]);
        unsigned equal = 0;
        for (int g = 0; g < count; g += 4)
            equal |= static_cast<unsigned>(
                         _mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_loadu_pd(distinct + g), _CMP_EQ_OQ)))
                     << g;
        int c = 0;
        if (equal) {
            c = std::countr_zero(equal);
        } else {
            if (count == TransmissionTable::MostSumClasses) return -1;
            c = count;
            distinct[count++] = sums[p];
        }
        classes[p] = static_cast<std::uint8_t>(c);
    }
    return count;
}

int classifyGeneric(const double* sums, int n, double* distinct, std::uint8_t* classes) {
    int count = 0;
    for (int p = 0; p < n; ++p) {
        int c = 0;
        while (c < count && distinct[c] != sums[p]) ++c;
        if (c == count) {
            if (count == TransmissionTable::MostSumClasses) return -1;
            distinct[count++] = sums[p];
        }
        classes[p] = static_cast<std::uint8_t>(c);
    }
    return count;
}

}  // namespace

void TransmissionTable::classify(int number) {
    double* distinct = classSums_.data() + static_cast<std::size_t>(number) * MostSumClasses;
    std::fill(distinct, distinct + MostSumClasses, std::numeric_limits<double>::quiet_NaN());
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const int count = (avx2 ? classifyAvx2 : classifyGeneric)(
        row(number), parentCount_, distinct,
        classes_.data() + static_cast<std::size_t>(number) * parentCount_);
    // A row of too many sums keeps classCount 0.
    classCounts_[static_cast<std::size_t>(number)] = static_cast<std::uint8_t>(std::max(count, 0));
}

}  // namespace kivra
