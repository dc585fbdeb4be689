#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/allele_binning.h"
#include "import/genotype_rows.h"
#include "model/status.h"

namespace kivra {

// What becomes of a genotype with a size that lies half way between two rungs of its locus's ladder.
enum class AmbiguousSizes { SetMissing, Refuse };

// A genotype set missing because one of its sizes lies half way between two rungs.
struct AmbiguousCall {
    int row = 0;  // row of the table file
    std::string id;
    double size = 0;
    int copies = 1;  // 2 in a homozygote
    int lowerRung = 0, upperRung = 0;
};

struct BinnedLocus {
    LocusBinning binning;
    std::map<double, int> written;         // raw size -> size written; the ambiguous sizes are not there
    std::vector<AmbiguousCall> ambiguous;  // in table order
};

// Bins the sizes of every locus (the unit of units when it names the locus, else the one that fits
// best) over all individuals of the table. Genotypes that hold an ambiguous size are set missing and
// listed, or with Refuse the table is refused naming all of them. binned gets one entry per locus.
Status binTable(const std::string& tablePath, const std::vector<std::pair<std::string, int>>& units,
                AmbiguousSizes ambiguous, GenotypeTable& table, std::vector<BinnedLocus>& binned);

// binning.tsv: one row per raw size of each locus with its binned size, shift and allele copies;
// an ambiguous size has one row per genotype set missing, with its row and individual.
std::string binningReport(const std::vector<std::string>& locusNames, const std::vector<BinnedLocus>& binned);

// "Ssa85: unit 4, 3 sizes moved by 1, 1 size ambiguous (414, row 40) set missing"
std::string binningSummary(const std::string& locus, const BinnedLocus& binned);

// "row 40 (O12), locus Ssa85: size 414 lies half way between 412 and 416 on the ladder of unit 4; genotype
// set missing"
std::string ambiguousCallText(const std::string& locus, int unit, const AmbiguousCall& call);

}  // namespace kivra
