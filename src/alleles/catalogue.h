#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/parentage_data.h"
#include "model/status.h"
#include "model/text_writer.h"

namespace kivra {

using AlleleRow = std::array<int, MaxAllelesPerLocus>;

// Slot of a size in a catalogue row: 0 for the size in slot 0 or for an undefined allele (0);
// otherwise the first of slots 1..99 holding it; 100 when absent.
int findAlleleSlot(const AlleleRow& row, int allele);

// Where the loaded records came from: record slots [firstSlot, ...) were read from path.
struct SlotSource {
    int firstSlot = 0;
    std::string path;
};

// Zeroes the rows of loci below locusCount, then enters every defined allele copy of the records
// [begin, end) in order of first appearance (all first alleles before all second alleles) and counts
// it. Undefined alleles are neither entered nor counted. Fails when a locus has more than 100
// distinct sizes, naming the locus and the file of the record (from sources).
Status countCatalogue(const ParentageData& data, int begin, int end, AlleleCatalogue& catalogue,
                      const std::vector<SlotSource>& sources = {});

// The catalogue of the run (data.catalogue) over every loaded record.
Status buildCatalogue(ParentageData& data, const std::vector<SlotSource>& sources = {});

// Sorts the rows of loci below locusCount ascending; counts move with their sizes.
void sortCatalogue(AlleleCatalogue& catalogue, int locusCount);
void sortCatalogue(ParentageData& data);

// The one writer of allele positions: sets index1/index2 of every cell of every loaded record (and the
// contiguous copies the pair search reads) to the position of its size on the locus's row of `rows`
// (the sorted catalogue or the allele ladder); an undefined allele takes position 0. Fails when a size
// is not on its row, naming the size, the locus and `rowsName`; the positions are then incomplete.
Status assignPositions(ParentageData& data, const AlleleTable& rows, const char* rowsName = "allele list");
// assignPositions for the records loaded since it last ran (from positionCount on), over the same rows:
// the records it placed then keep their positions, the result is the one of placing them all again.
Status extendPositions(ParentageData& data, const AlleleTable& rows, const char* rowsName = "allele list");

// Allele list with frequencies of every used locus, under a title line. A frequency is the copy
// count divided by the defined copies of that locus, as a 32-bit float.
void reportCatalogue(TextWriter& out, const ParentageData& data, const AlleleCatalogue& catalogue,
                     const std::string& title);
inline void reportCatalogue(TextWriter& out, const ParentageData& data, const std::string& title) {
    reportCatalogue(out, data, data.catalogue, title);
}

inline constexpr const char* AllocationCatalogueTitle = "LIST OF ALLELES FOR EACH LOCUS";
inline constexpr const char* InputCatalogueTitle = "LIST OF ALLELES OF INPUT GENOTYPES";
inline constexpr const char* OffspringCatalogueTitle = "LIST OF ALLELES OF OFFSPRING (last iteration)";

}  // namespace kivra
