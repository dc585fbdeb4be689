#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/parentage_data.h"

namespace kivra {

// The transmission sums of parents [0, parentCount) for one offspring allele: row[p] =
// M[index2 of p][position] + M[index1 of p][position], M the current model of the locus. Parents
// loaded after the positions were written read as position 0 rather than past the store.
void transmissionRow(const ParentageData& data, int locus, int position, int parentBegin, int parentCount,
                     double* row);

// The rows of transmissionRow that the searches of one pass read, made once for the pass instead of
// once per offspring: one row per locus and allele position that some offspring of the pass shows.
class TransmissionTable {
  public:
    // wanted[locus * MaxAllelesPerLocus + position] != 0 marks the rows to make. Past a budget of
    // memory the remaining rows are left out (row() gives nullptr): a search then makes them itself.
    // The storage of an earlier build is reused.
    void build(const ParentageData& data, int parentCount, const std::vector<std::uint8_t>& wanted);

    const double* row(int locus, int position) const {
        const int r = rowNumber(locus, position);
        return r < 0 ? nullptr : sums_.get() + static_cast<std::size_t>(r) * parentCount_;
    }
    const double* row(int number) const {
        return sums_.get() + static_cast<std::size_t>(number) * parentCount_;
    }
    // The row's number in build order, -1 when it was not made.
    int rowNumber(int locus, int position) const {
        if (position < 0 || position >= MaxAllelesPerLocus) return -1;
        return rowOf_[static_cast<std::size_t>(locus) * MaxAllelesPerLocus + position];
    }
    int rowCount() const { return rowCount_; }
    int parentCount() const { return parentCount_; }

    // A row holds few distinct sums (a parent's sum depends on how many copies of the allele it
    // carries, and on little else): per row its distinct sums in order of first appearance, at most
    // MostSumClasses, and per parent the number of its sum among them (its class). classCount is 0
    // for a row of more distinct sums. The classes are readable 3 bytes past the last row.
    static constexpr int MostSumClasses = 16;
    int classCount(int number) const { return classCounts_[static_cast<std::size_t>(number)]; }
    const double* classSums(int number) const {
        return classSums_.data() + static_cast<std::size_t>(number) * MostSumClasses;
    }
    const std::uint8_t* classes(int number) const {
        return classes_.data() + static_cast<std::size_t>(number) * parentCount_;
    }

  private:
    void classify(int number);

    int parentCount_ = 0;
    int rowCount_ = 0;
    std::vector<int> rowOf_;
    // Every row made is written whole, so the storage is left unset rather than zeroed first.
    std::unique_ptr<double[]> sums_;
    std::size_t capacity_ = 0;
    std::vector<std::uint8_t> classCounts_, classes_;
    std::vector<double> classSums_;
};

}  // namespace kivra
