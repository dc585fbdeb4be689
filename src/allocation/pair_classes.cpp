#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "allocation/pair_search_steps.h"

namespace kivra::pairsearch {

namespace {

constexpr int Classes = ClassScreen::MostClasses;

// log2 of 1 + j / 256 and of 1 + (j + 1) / 256, the ends of the mantissas whose first eight bits are j,
// widened by far more than their rounding.
struct MantissaLogs {
    std::array<double, 256> below{}, above{};
    MantissaLogs() {
        for (int j = 0; j < 256; ++j) {
            below[j] = std::log2(1.0 + j / 256.0) - 1e-12;
            above[j] = std::log2(1.0 + (j + 1) / 256.0) + 1e-12;
        }
    }
};

const MantissaLogs& mantissaLogs() {
    static const MantissaLogs logs;
    return logs;
}

// Tangents of log2 over the mantissa: two keep a bound within 0.025 of log2, far finer than the levels'
// steps (at least 1/16).
constexpr int Tangents = 2;

// log2(m) <= offset + slope * m over [1, 2) for each tangent: at 2^((2i + 1) / (2 Tangents)), raised by far
// more than the rounding of its terms.
struct TangentOfLog2 {
    double slope, offset;
};

const std::array<TangentOfLog2, Tangents>& tangentsOfLog2() {
    static const std::array<TangentOfLog2, Tangents> tangents = [] {
        std::array<TangentOfLog2, Tangents> t{};
        for (int i = 0; i < Tangents; ++i) {
            const double at = std::exp2((2 * i + 1) / (2.0 * Tangents));
            t[i].slope = 1.0 / (at * std::log(2.0));
            t[i].offset = std::log2(at) - t[i].slope * at + 1e-9;
        }
        return t;
    }();
    return tangents;
}

}  // namespace

double log2Above(double v) {
    if (!(v > 0.0)) return -std::numeric_limits<double>::infinity();
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int exponent = static_cast<int>(bits >> 52 & 0x7ff);
    if (exponent == 0) return -1022.0;  // below the smallest normal number
    return (exponent - 1023) + mantissaLogs().above[bits >> 44 & 0xff];
}

double log2Below(double v) {
    if (!(v > 0.0)) return -std::numeric_limits<double>::infinity();
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const int exponent = static_cast<int>(bits >> 52 & 0x7ff);
    if (exponent == 0) return -1075.0;  // at least the smallest number above 0
    return (exponent - 1023) + mantissaLogs().below[bits >> 44 & 0xff];
}

// The classes of the count members at one locus, 8 at a time: a member's class is c1 * n2 + c2 of its
// classes c1, c2 in the locus's two rows (whose class lists are readable 3 bytes past their end).
__attribute__((target("avx2"))) static unsigned classesAt(const std::uint8_t* c1, const std::uint8_t* c2,
                                                          int n2, const int* members, std::size_t count,
                                                          std::uint8_t* out) {
    const __m256i low = _mm256_set1_epi32(0xff), times = _mm256_set1_epi32(n2), one = _mm256_set1_epi32(1);
    // Byte 0 of each 32-bit lane into the first 4 bytes of each half, then both halves together.
    const __m256i firstBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i halves = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    __m256i seen = _mm256_setzero_si256();
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(members + x));
        const __m256i a =
            _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(c1), at, 1), low);
        const __m256i b =
            _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(c2), at, 1), low);
        const __m256i c = _mm256_add_epi32(_mm256_mullo_epi32(a, times), b);
        seen = _mm256_or_si256(seen, _mm256_sllv_epi32(one, c));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(c, firstBytes), halves);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    alignas(32) unsigned lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), seen);
    unsigned present = 0;
    for (unsigned lane : lanes) present |= lane;
    for (; x < count; ++x) {
        const int p = members[x];
        const unsigned c = static_cast<unsigned>(c1[p] * n2 + c2[p]);
        out[x] = static_cast<std::uint8_t>(c);
        present |= 1u << c;
    }
    return present;
}

bool ClassScreen::classify(const TransmissionTable& table, const TransmissionSums& s, const int* members,
                           std::size_t count, std::size_t stride, std::vector<std::uint8_t>& classes,
                           std::vector<std::uint16_t>& present) {
    const std::size_t loci = s.loci.size();
    if (classes.size() < loci * stride) classes.resize(loci * stride);
    present.assign(loci, 0);
    for (std::size_t k = 0; k < loci; ++k) {
        const int r1 = s.rowNumbers[2 * k], r2 = s.rowNumbers[2 * k + 1];
        if (r1 < 0 || r2 < 0) return false;
        const int n1 = table.classCount(r1), n2 = table.classCount(r2);
        if (n1 == 0 || n2 == 0 || n1 * n2 > Classes) return false;
        std::uint8_t* out = classes.data() + k * stride;
        present[k] = static_cast<std::uint16_t>(
            classesAt(table.classes(r1), table.classes(r2), n2, members, count, out));
        std::fill(out + count, out + stride, std::uint8_t{0});
    }
    return true;
}

namespace {

// Upper bounds of log2 of four factors v >= 0 (minus infinity for 0): the binary exponent plus the least
// of the tangents of log2 over the mantissa, each above log2 (it is concave), widened
// by far more than their rounding.
__attribute__((target("avx2"))) inline __m256d log2AboveOf(__m256d v) {
    const __m256i bits = _mm256_castpd_si256(v);
    const __m256d exponentBits = _mm256_castsi256_pd(
        _mm256_or_si256(_mm256_srli_epi64(bits, 52), _mm256_castpd_si256(_mm256_set1_pd(0x1p52))));
    const __m256d exponent = _mm256_sub_pd(exponentBits, _mm256_set1_pd(0x1p52 + 1023.0));
    const __m256d mantissa =
        _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                                            _mm256_set1_epi64x(0x3ff0000000000000LL)));
    __m256d bound = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    for (int i = 0; i < Tangents; ++i) {
        const TangentOfLog2& t = tangentsOfLog2()[i];
        bound = _mm256_min_pd(
            bound, _mm256_add_pd(_mm256_mul_pd(mantissa, _mm256_set1_pd(t.slope)), _mm256_set1_pd(t.offset)));
    }
    __m256d above = _mm256_add_pd(exponent, bound);
    // Below the smallest normal number: -1022 above 0, minus infinity at 0.
    const __m256d subnormal = _mm256_cmp_pd(exponentBits, _mm256_set1_pd(0x1p52), _CMP_EQ_OQ);
    above = _mm256_blendv_pd(above, _mm256_set1_pd(-1022.0), subnormal);
    const __m256d zero = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LE_OQ);
    return _mm256_blendv_pd(above, _mm256_set1_pd(-std::numeric_limits<double>::infinity()), zero);
}

// The largest of four values.
__attribute__((target("avx2"))) inline double largestOf(__m256d v) {
    const __m256d pairs = _mm256_max_pd(v, _mm256_permute4x64_pd(v, 0x4e));
    return _mm256_cvtsd_f64(_mm256_max_pd(pairs, _mm256_permute_pd(pairs, 5)));
}

}  // namespace

__attribute__((target("avx2"))) void ClassScreen::prepare(const TransmissionTable& table,
                                                          const TransmissionSums& s,
                                                          const std::vector<std::uint16_t>& rowPresent,
                                                          const std::vector<std::uint16_t>& partnerPresent) {
    loci_ = s.loci.size();
    const std::size_t cells = loci_ * Classes * Classes;
    if (logs_.size() < cells) {
        logs_.resize(cells);
        levels_.resize(cells);
    }
    if (tops_.size() < loci_) {
        tops_.resize(loci_);
        groups_.resize(loci_);
    }
    if (rowLevels_.size() < loci_ * Classes) rowLevels_.resize(loci_ * Classes);
    const __m256d lowest = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    highest_ = 0.0;
    for (std::size_t k = 0; k < loci_; ++k) {
        const int r1 = s.rowNumbers[2 * k], r2 = s.rowNumbers[2 * k + 1];
        const int n1 = table.classCount(r1), n2 = table.classCount(r2);
        // The two sums of each class (0 past the classes).
        alignas(32) double first[Classes] = {}, second[Classes] = {};
        for (int i = 0, c = 0; i < n1; ++i)
            for (int j = 0; j < n2; ++j, ++c) {
                first[c] = table.classSums(r1)[i];
                second[c] = table.classSums(r2)[j];
            }
        // Partner classes met, as lane masks.
        __m256d met[Classes / 4];
        for (int g = 0; g < Classes / 4; ++g) {
            const __m256i bits = _mm256_and_si256(_mm256_set1_epi64x(partnerPresent[k] >> (4 * g)),
                                                  _mm256_setr_epi64x(1, 2, 4, 8));
            met[g] = _mm256_castsi256_pd(_mm256_cmpeq_epi64(bits, _mm256_setr_epi64x(1, 2, 4, 8)));
        }
        // The groups of four partner classes up to the last met (the others are never read).
        const int groups = partnerPresent[k] ? (std::bit_width(partnerPresent[k]) + 3) / 4 : 0;
        __m256d top = lowest;
        double* logs = logs_.data() + k * Classes * Classes;
        for (unsigned rows = rowPresent[k]; rows; rows &= rows - 1) {
            const int a = std::countr_zero(rows);
            const __m256d a1 = _mm256_set1_pd(first[a]), a2 = _mm256_set1_pd(second[a]);
            for (int g = 0; g < groups; ++g) {
                // The factors exactly as the likelihood forms them.
                const __m256d factor = _mm256_add_pd(_mm256_mul_pd(a1, _mm256_load_pd(second + 4 * g)),
                                                     _mm256_mul_pd(a2, _mm256_load_pd(first + 4 * g)));
                const __m256d above = _mm256_blendv_pd(lowest, log2AboveOf(factor), met[g]);
                _mm256_storeu_pd(logs + a * Classes + 4 * g, above);
                top = _mm256_max_pd(top, above);
            }
        }
        tops_[k] = largestOf(top);
        groups_[k] = groups;
        highest_ += tops_[k];
    }
    rowPresent_ = &rowPresent;
}

__attribute__((target("avx2"))) bool ClassScreen::setScale(double least) {
    const double lowest = log2Below(least);
    if (!std::isfinite(lowest) || !std::isfinite(highest_)) return false;
    // Sums of levels up to MostLevel over the span of the bounds above least.
    scale_ = std::min(16.0, MostLevel / std::max(highest_ - lowest, 1.0));
    const __m256d scale = _mm256_set1_pd(scale_), margin = _mm256_set1_pd(1e-7), most = _mm256_set1_pd(255.0);
    for (std::size_t k = 0; k < loci_; ++k) {
        const __m256d top = _mm256_set1_pd(tops_[k]);
        std::uint8_t* rowLevels = rowLevels_.data() + k * Classes;
        std::fill(rowLevels, rowLevels + Classes, std::uint8_t{0});
        for (unsigned rows = (*rowPresent_)[k]; rows; rows &= rows - 1) {
            const int a = std::countr_zero(rows);
            const double* logs = logs_.data() + (k * Classes + a) * Classes;
            // At most scale * (top - log2 factor), so that the bound stays above every likelihood
            // (the conversion rounds toward 0, and the value is at least -1e-7); 255 for a class not met.
            __m128i level[Classes / 4];
            for (int g = 0; g < Classes / 4; ++g) {
                if (g >= groups_[k]) {
                    level[g] = _mm_set1_epi32(255);
                    continue;
                }
                const __m256d v = _mm256_sub_pd(
                    _mm256_mul_pd(scale, _mm256_sub_pd(top, _mm256_loadu_pd(logs + 4 * g))), margin);
                level[g] = _mm256_cvttpd_epi32(_mm256_min_pd(v, most));
            }
            const __m128i bytes =
                _mm_packus_epi16(_mm_packus_epi32(level[0], level[1]), _mm_packus_epi32(level[2], level[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(levels_.data() + (k * Classes + a) * Classes), bytes);
            __m128i least8 = _mm_min_epu8(bytes, _mm_srli_si128(bytes, 8));
            least8 = _mm_min_epu8(least8, _mm_srli_si128(least8, 4));
            least8 = _mm_min_epu8(least8, _mm_srli_si128(least8, 2));
            least8 = _mm_min_epu8(least8, _mm_srli_si128(least8, 1));
            rowLevels[a] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(least8));
        }
    }
    leastSeen_ = -1.0;
    return true;
}

__attribute__((target("avx2"))) void ClassScreen::setRowLevels(const std::uint8_t* rowClasses,
                                                               std::size_t rowStride, std::size_t rows) {
    if (rowLeast_.size() < rows + 32) rowLeast_.resize(rows + 32);
    for (std::size_t x = 0; x < rows; x += 32) {
        __m256i sum = _mm256_setzero_si256();
        for (std::size_t k = 0; k < loci_; ++k) {
            const __m256i table = _mm256_broadcastsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowLevels_.data() + k * Classes)));
            sum = _mm256_adds_epu8(
                sum, _mm256_shuffle_epi8(table, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                                    rowClasses + k * rowStride + x))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rowLeast_.data() + x), sum);
    }
}

// The exact likelihood of the pair of members a and b, in the order of the likelihood formula.
static inline double pairValue(const double* const* first, const double* const* second, int loci, int a,
                               int b) {
    double v = 1.0;
    for (int k = 0; k < loci; ++k) {
        const double factor = first[k][a] * second[k][b] + second[k][a] * first[k][b];
        v = factor * v;
    }
    return v;
}

__attribute__((target("avx2"))) int ClassScreen::screen(
    const std::uint8_t* partnerClasses, std::size_t stride, const std::uint8_t* rowClass,
    std::size_t rowStride, int limit, int begin, int end, const double* const* first,
    const double* const* second, const int* members, int row, double least, int* hits, double* values) const {
    const int loci = static_cast<int>(loci_);
    // The row's level tables side by side.
    alignas(16) std::uint8_t tables[MaxLoci * Classes];
    for (int k = 0; k < loci; ++k)
        _mm_store_si128(reinterpret_cast<__m128i*>(tables + k * Classes),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                            levels_.data() +
                            (static_cast<std::size_t>(k) * Classes + rowClass[k * rowStride]) * Classes)));
    const __m256i most = _mm256_set1_epi8(static_cast<char>(static_cast<std::uint8_t>(limit)));
    int found = 0;
    // The pairs of 64 partners from x that the sums of their levels keep, as bits from x.
    auto kept = [&](int x, int width, std::uint64_t& keep) __attribute__((target("avx2"))) {
        __m256i sum0 = _mm256_setzero_si256(), sum1 = sum0;
        const std::uint8_t* classes = partnerClasses + x;
        for (int k = 0; k < loci; ++k, classes += stride) {
            const __m256i table = _mm256_broadcastsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(tables + k * Classes)));
            sum0 = _mm256_adds_epu8(
                sum0,
                _mm256_shuffle_epi8(table, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(classes))));
            if (width > 32)
                sum1 = _mm256_adds_epu8(
                    sum1, _mm256_shuffle_epi8(
                              table, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(classes + 32))));
        }
        keep = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(sum0, most), sum0)));
        if (width > 32)
            keep |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(sum1, most), sum1))))
                    << 32;
        if (width < 64) keep &= (std::uint64_t{1} << width) - 1;
    };
    for (int x = begin; x < end; x += 64) {
        std::uint64_t keep = 0;
        kept(x, std::min(end - x, 64), keep);
        for (; keep; keep &= keep - 1) {
            const int y = x + std::countr_zero(keep);
            const double v = pairValue(first, second, loci, row, members[y]);
            if (!(v > 0.0) || v < least) continue;
            hits[found] = y;
            values[found] = v;
            ++found;
        }
    }
    return found;
}

bool ClassScreen::available() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

}  // namespace kivra::pairsearch
