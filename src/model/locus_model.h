#pragma once

#include <array>
#include <cstdint>

#include "model/capacities.h"

namespace kivra {

// Transmission matrix of one locus: row = parent allele position, column = transmitted allele position.
struct LocusModel {
    std::array<int, MaxAllelesPerLocus - 1> distances{};
    std::array<double, MaxAllelesPerLocus * MaxAllelesPerLocus> matrix{};
    std::array<int, MaxAllelesPerLocus> alleles{};
    int alleleCount = 1;
    int unitDistance = 0;
    int lastDifference = 0;
    // Per row, where drawing an observed allele may start its walk: the first non-zero column (or
    // the last column of an all-zero row), as the build of the matrix found it. 0 (the default) is
    // always a right start, only a slower one.
    std::array<std::uint8_t, MaxAllelesPerLocus> walkStart{};

    double& at(int row, int column) { return matrix[row * MaxAllelesPerLocus + column]; }
    double at(int row, int column) const { return matrix[row * MaxAllelesPerLocus + column]; }
};

}  // namespace kivra
