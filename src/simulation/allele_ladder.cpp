#include "simulation/allele_ladder.h"

#include <cstdlib>
#include <numeric>
#include <vector>

#include "alleles/unit_distance.h"

namespace kivra {

int ladderStep(const AlleleRow& row) {
    // The smallest non-zero absolute difference of consecutive entries, zeros included; 0 when none.
    int smallest = 0;
    for (int k = 0; k + 1 < MaxAllelesPerLocus; ++k) {
        const int d = std::abs(row[k + 1] - row[k]);
        if (d != 0 && (smallest == 0 || d < smallest)) smallest = d;
    }
    // A pool drawn at random can hold sizes such as 196, 204, 210, whose smallest difference (6) does
    // not divide the others: its ladder then steps by their greatest common divisor (2), so that
    // every size of the pool is on it.
    bool divides = true;
    int common = 0;
    for (int k = 0; k + 1 < MaxAllelesPerLocus && row[k + 1] != 0; ++k) {
        const int d = std::abs(row[k + 1] - row[k]);
        if (d == 0) continue;
        if (d % smallest != 0) divides = false;
        common = std::gcd(common, d);
    }
    return divides ? smallest : common;
}

std::string ladderTooLongMessage(const std::string& locusName) {
    return "The allele ladder of locus " + locusName + " would have more than 100 sizes";
}

Status buildAlleleLadder(ParentageData& data, const AlleleCatalogue& catalogue) {
    AlleleTable table = data.alleleLadder;
    for (int l = 0; l < data.locusCount; ++l) {
        const auto& row = catalogue.alleleValues[l];
        int min = 0, max = 0, sizes = 0;
        for (int v : row) {
            if (v == 0) continue;
            if (sizes == 0 || v < min) min = v;
            if (sizes == 0 || v > max) max = v;
            ++sizes;
        }
        std::vector<long long> ladder;
        const int s = ladderStep(row);
        if (sizes == 1) {
            ladder.push_back(min);
        } else if (s != 0) {
            const long long k = (static_cast<long long>(max) - min) / s;
            if (k + 5 > 2 * MaxAllelesPerLocus)
                return Status::error(ladderTooLongMessage(data.locusNames[l]));
            ladder.push_back(static_cast<long long>(min) - 2 * s);
            ladder.push_back(static_cast<long long>(min) - s);
            for (long long i = 0; i <= k; ++i) ladder.push_back(min + i * s);
            ladder.push_back(static_cast<long long>(max) + s);
            ladder.push_back(static_cast<long long>(max) + 2 * s);
        }
        std::vector<int> kept;
        for (long long size : ladder)
            if (size > 0) kept.push_back(static_cast<int>(size));
        if (kept.size() > static_cast<std::size_t>(MaxAllelesPerLocus))
            return Status::error(ladderTooLongMessage(data.locusNames[l]));
        auto& out = table[l];
        out.fill(0);
        for (std::size_t i = 0; i < kept.size(); ++i) out[i] = kept[i];
    }
    data.alleleLadder = table;
    return {};
}

Status buildSetUpLadder(ParentageData& data, const AlleleCatalogue& catalogue) {
    const Status built = buildAlleleLadder(data, catalogue);
    if (built) return built;
    for (int l = 0; l < data.locusCount; ++l) {
        const AlleleRow& row = catalogue.alleleValues[l];
        int n = 0;
        while (n < MaxAllelesPerLocus && row[n] != 0) ++n;
        if (data.locusUsed[l] == 1 && !sizesInStep(row.data(), n)) return {};
    }
    return built;
}

}  // namespace kivra
