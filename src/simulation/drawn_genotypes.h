#pragma once

#include <string>
#include <vector>

#include "model/parentage_data.h"
#include "model/status.h"
#include "model/text_writer.h"

namespace kivra {

// Drawn records kept as values, so that an iteration places them in its table without writing and
// reading back their text; the text is written only where a file keeps it. Per record: `lead` whole
// numbers (the parents' slots of a pseudo-offspring, none for a generated parent), then per locus the
// two drawn sizes (0 at a locus not in use).
struct DrawnRecords {
    int locusCount = 0;
    int lead = 0;
    std::vector<int> values;

    std::size_t width() const { return static_cast<std::size_t>(lead + 2 * locusCount); }
    int count() const { return width() == 0 ? 0 : static_cast<int>(values.size() / width()); }
    const int* record(int r) const { return values.data() + static_cast<std::size_t>(r) * width(); }
    void start(int loci, int leading) {
        locusCount = loci;
        lead = leading;
        values.clear();
    }
};

// The cell a genotype token of the two sizes, each zero-padded to `digits`, is read as; false when
// the token is not a genotype token or, with `length` above 0, not `length` characters long.
bool drawnCell(int allele1, int allele2, int digits, std::size_t length, GenotypeCell& cell);

// Generated parents: one line each, "unnamed", a blank, per locus the token and a blank, CR LF.
void writeGeneratedIndividuals(const DrawnRecords& drawn, int digits, TextWriter& out);

// Appends the generated parents from `slot` on as reading their text with the parental record rules
// would; false (nothing appended) when a token would not be read as it was written, so that the
// caller reads the text and gets its message.
bool appendGeneratedIndividuals(ParentageData& data, const DrawnRecords& drawn, int slot);

// Pseudo-offspring: one line each, the two parents' slots left-justified in 3 characters and a
// blank each, per locus the token (the two transmitted sizes) and a blank, CR LF.
void writeDrawnPseudoOffspring(const DrawnRecords& drawn, int digits, TextWriter& out);

// Appends the pseudo-offspring from slot individualCount on as readPseudoOffspring of their text
// would; false (nothing appended) when that would fail.
bool appendDrawnPseudoOffspring(ParentageData& data, const DrawnRecords& drawn);

}  // namespace kivra
