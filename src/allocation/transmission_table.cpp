#include "allocation/transmission_table.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>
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
// there are more. Four sums are compared with each distinct sum at a time; four that do not all
// match one are classified one by one, so that the classes keep the order of first appearance.
__attribute__((target("avx2"))) int classifyAvx2(const double* sums, int n, double* distinct,
                                                 std::uint8_t* classes) {
    constexpr int Most = TransmissionTable::MostSumClasses;
    int count = 0;
    __m256d values[Most], numbers[Most];
    const __m256d none = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256i lowWords = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m128i lowBytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    auto one = [&](int p) __attribute__((target("avx2"))) {
        int c = 0;
        while (c < count && !(distinct[c] == sums[p])) ++c;
        if (c == count) {
            if (count == Most) return false;
            distinct[count] = sums[p];
            values[count] = _mm256_set1_pd(sums[p]);
            numbers[count] = _mm256_castsi256_pd(_mm256_set1_epi64x(count));
            ++count;
        }
        classes[p] = static_cast<std::uint8_t>(c);
        return true;
    };
    int p = 0;
    for (; p + 4 <= n; p += 4) {
        const __m256d v = _mm256_loadu_pd(sums + p);
        __m256d number = none;
        // Distinct sums are unequal, so at most one matches each sum.
        for (int c = 0; c < count; ++c)
            number = _mm256_blendv_pd(number, numbers[c], _mm256_cmp_pd(v, values[c], _CMP_EQ_OQ));
        if (_mm256_movemask_pd(number) == 0) {
            const __m256i words = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(number), lowWords);
            const int bytes = _mm_cvtsi128_si32(_mm_shuffle_epi8(_mm256_castsi256_si128(words), lowBytes));
            std::memcpy(classes + p, &bytes, 4);
            continue;
        }
        for (int q = p; q < p + 4; ++q)
            if (!one(q)) return -1;
    }
    for (; p < n; ++p)
        if (!one(p)) return -1;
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
