#include "alleles/unit_distance.h"

#include <cstdlib>
#include <vector>

namespace kivra {
namespace {

int definedSizes(const AlleleRow& row) {
    int n = 0;
    while (n < MaxAllelesPerLocus && row[n] != 0) ++n;
    return n;
}

}  // namespace

int alleleCountOf(const AlleleRow& row) {
    const int n = definedSizes(row);
    return n > 0 ? n : 1;
}

int unitDistanceOf(const AlleleRow& row) {
    const int n = definedSizes(row);
    if (n < 2) return 0;
    int u = row[1] - row[0];
    for (int j = 2; j < n; ++j) {
        const int d = row[j] - row[j - 1];
        if (d >= 1 && d < u) u = d;
    }
    return u;
}

std::string unitDistancePhrase(int u) {
    switch (u) {
        case 2:
            return "(Unit distance = 2    <=>  Di)";
        case 3:
            return "(Unit distance = 3    <=>  Tri)";
        case 4:
            return "(Unit distance = 4    <=>  Tetra)";
        default:
            return "(Unit distance = " + std::to_string(u) + " )";
    }
}

std::string repeatLabel(int u) {
    switch (u) {
        case 2:
            return "(Di)";
        case 3:
            return "(Tri)";
        case 4:
            return "(Tetra)";
        default:
            return "(Other)";
    }
}

void checkStepping(ParentageData& data, const AlleleTable& rows, TextWriter& out) {
    data.steppingError = 0;
    out.text("STEPPING ERROR FILE :").endl(2);
    out.text("Stepping condition :")
        .tab(2)
        .text("Within each locus, the smallest allelic distance (difference in nbp)")
        .endl();
    out.tab(2).text("has to be larger than one and all other distances have to be multiples").endl();
    out.tab(2).text("(of the smallest allelic distance).").endl(2);
    out.text("The following loci do not satisfy the stepping condition :").endl(2);

    for (int l = 0; l < data.locusCount; ++l) {
        if (data.locusUsed[l] != 1) continue;
        const AlleleRow& row = rows[l];
        const int n = definedSizes(row);
        if (sizesInStep(row.data(), n)) continue;
        const std::vector<int> distances = allelicDistances(row.data(), n);
        data.steppingError = 1;
        out.text("Locus ").text(data.locusNames[l]).text(" :").endl();
        out.tab().text("Alleles : ");
        for (int j = 0; j < n; ++j) out.num(row[j]).text(" ");
        out.endl();
        out.tab().text("Allelic distances : ");
        for (int d : distances)
            if (d != 0) out.num(d).text("  ");
        out.endl(2);
    }
}

std::vector<int> allelicDistances(const int* sizes, int count) {
    std::vector<int> distances;
    for (int j = 1; j < count; ++j) distances.push_back(std::abs(sizes[j] - sizes[j - 1]));
    return distances;
}

bool sizesInStep(const int* sizes, int count) {
    if (count < 2) return true;  // a single size (or none) has no distance to test
    const std::vector<int> distances = allelicDistances(sizes, count);
    int smallest = distances[0];
    for (int d : distances)
        if (d < smallest) smallest = d;
    for (int d : distances)
        if (d == 1 || smallest == 0 || d % smallest != 0) return false;
    return true;
}

}  // namespace kivra
