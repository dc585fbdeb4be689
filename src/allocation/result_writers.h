#pragma once

#include <string>
#include <vector>

#include "allocation/pair_evaluation.h"
#include "allocation/run_settings.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

// Class counters of one allocation (non-sexed or sexed) over N offspring.
struct ClassCounts {
    double pairs2C = 0, pairsCUC = 0, pairs2UC = 0;
    double pairsCMCF = 0, pairsCMUCF = 0, pairsUCMCF = 0, pairsUCMUCF = 0;
    int offspringCount = 0;

    // counter / N, or 0 without offspring
    double share(double counter) const { return offspringCount > 0 ? counter / offspringCount : 0.0; }
    double collectedSpreadsheet() const;  // ((2C / N) x 2 + C+UC / N) x 0.5
    double collectedShortReport() const;  // (2 x 2C + C+UC) / (2N)
    double collectedMale() const;         // (CM+CF + CM+UCF) / N
    double collectedFemale() const;       // (CM+CF + UCM+CF) / N
};

// Results text file ("Max like pairs.txt").
void writeResultsHeading(TextWriter& out, const ParentageData& data, const RunSettings& settings,
                         bool lastCombination);
void writeOffspringBlock(TextWriter& out, const ParentageData& data, const Individual& offspring);

// Spreadsheet ("Allocation results.xls").
void writeSpreadsheetHeading(TextWriter& out, const ParentageData& data, const RunSettings& settings,
                             bool lastCombination);
void writeSpreadsheetLegend(TextWriter& out, bool sexed);
// rank1/rank2: 1-based positions of the first pair's members in their own parental files.
void writeOffspringRow(TextWriter& out, const ParentageData& data, const Individual& offspring,
                       const PairEvaluation& evaluation, int rank1, int rank2, bool sexed);
void writeProportions(TextWriter& out, const ClassCounts& counts, bool sexed);

// Sequence results file ("Sequence results.xls").
void writeSequenceHeading(TextWriter& out, const RunSettings& settings);
void writeCombinationLine(TextWriter& out, const ParentageData& data, const std::array<int, MaxLoci>& indices,
                          int combination);
void writeShortReport(TextWriter& out, const std::vector<ClassCounts>& combinations, bool sexed);

// Service file block listing the loci of a combination.
void writeCombinationLoci(TextWriter& out, const ParentageData& data);

}  // namespace kivra
