#pragma once

#include <array>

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

    double& at(int row, int column) { return matrix[row * MaxAllelesPerLocus + column]; }
    double at(int row, int column) const { return matrix[row * MaxAllelesPerLocus + column]; }
};

}  // namespace kivra
