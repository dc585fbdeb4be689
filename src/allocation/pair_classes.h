#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "allocation/transmission_table.h"

namespace kivra {
struct TransmissionSums;
}

// Screening of a row's pairs by classes of parents. At one locus a parent's two sums take few values
// (under a uniform error they depend only on its copies of the offspring's two alleles), so the
// parents fall into a few classes there, and a pair's factor at the locus depends only on the classes
// of its two parents. Per locus and row class, a byte table gives each partner class a level: at most
// scale * (top - log2 factor), top the largest log2 factor of the row class. A pair whose levels add up
// to more than the row's limit is below the least likelihood sought; every other pair's likelihood
// is computed exactly, in the order of the likelihood formula.
namespace kivra::pairsearch {

// Bounds of log2(v) for v >= 0 (minus infinity for 0), within 1/256 of a binary order of v.
double log2Above(double v);
double log2Below(double v);

class ClassScreen {
  public:
    static constexpr int MostClasses = 16;  // a byte table's entries
    static constexpr double MostLevel = 250.0;

    // Whether this machine runs the screening.
    static bool available();

    // The class of each of the count members per kept locus into classes[k * stride + x] (0 past
    // count, up to stride), and the classes met per locus as bits of present[k]. False when a locus's
    // rows were not tabled or hold too many classes: the group is then searched without classes.
    static bool classify(const TransmissionTable& table, const TransmissionSums& s, const int* members,
                         std::size_t count, std::size_t stride, std::vector<std::uint8_t>& classes,
                         std::vector<std::uint16_t>& present);

    // The log2 bounds of the factors of every present row class with every present partner class.
    // The presence lists are kept by reference until the group is searched.
    void prepare(const TransmissionTable& table, const TransmissionSums& s,
                 const std::vector<std::uint16_t>& rowPresent,
                 const std::vector<std::uint16_t>& partnerPresent);

    // The scale of the levels for pairs sought from `least` on, and the level tables; false when least
    // is 0 (no pair can be left out).
    bool setScale(double least);

    // The least sum of levels of a pair of each of rows [0, rows) (row x's class at locus k:
    // rowClasses[k * rowStride + x], readable up to x + 31 within the stride), for limit.
    void setRowLevels(const std::uint8_t* rowClasses, std::size_t rowStride, std::size_t rows);

    // The largest sum of levels of a pair of row x that can reach least; -1 when none can.
    int limit(int x, double least) {
        if (least != leastSeen_) {
            leastSeen_ = least;
            const double span = scale_ * (highest_ - log2Below(least)) + 0.01;
            limitSeen_ = span < 255.0 ? static_cast<int>(span) : 255;
        }
        return rowLeast_[static_cast<std::size_t>(x)] > limitSeen_ ? -1 : limitSeen_;
    }

    // The pairs of member row with the partners [begin, end) (members[y]) whose likelihoods reach least
    // and are above 0: the partners in ascending order into hits, their likelihoods into values; returns
    // their number. first[k] and second[k] are the members' sums at kept locus k. The partner classes
    // are readable up to end + 31 within the stride of a locus.
    int screen(const std::uint8_t* partnerClasses, std::size_t stride, const std::uint8_t* rowClass,
               std::size_t rowStride, int limit, int begin, int end, const double* const* first,
               const double* const* second, const int* members, int row, double least, int* hits,
               double* values) const;

  private:
    std::size_t loci_ = 0;
    double highest_ = 0.0;  // the sum of the tops
    double scale_ = 1.0;
    double leastSeen_ = -1.0;  // the last least and its limit
    int limitSeen_ = 0;
    std::vector<double> logs_;             // [(k * MostClasses + rowClass) * MostClasses + partnerClass]
    std::vector<int> groups_;              // per locus: the groups of four partner classes bounded
    std::vector<double> tops_;             // per locus: the largest log2 bound of a factor
    std::vector<std::uint8_t> rowLevels_;  // [k * MostClasses + rowClass]: the least level of the row class
    std::vector<std::uint8_t> rowLeast_;   // per row: the sum of the least levels of its classes
    std::vector<std::uint8_t> levels_;     // as logs_
    const std::vector<std::uint16_t>* rowPresent_ = nullptr;
};

}  // namespace kivra::pairsearch
