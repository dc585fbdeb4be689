#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/chain_form.h"

namespace kivra::forms {

// Descriptions of the follow-on forms that the two simulation chains build alike.

// A form with one sample (or parents) file to choose and, when `generatedLabel` is given, the read-only
// name of the file generated from it ("generatedFile") with its note: the file box is "inputFile".
struct OneFileFormTexts {
    const char* name;
    const char* title;
    const char* heading;  // may be empty
    const char* fileLabel;
    const char* generatedLabel;  // may be empty
    const char* note;
    const char* backLabel;
};
std::unique_ptr<ChainForm> makeOneFileForm(Platform& platform, const OneFileFormTexts& texts,
                                           std::string help);

// "PSEUDO-OFFSPRING PRODUCTION AND ALLOCATION": the count ("pseudoOffspringCount"), the error model,
// the pseudo-offspring file ("pseudoOffspringFile"), the tolerance ("maxOffsetTolerance") and the
// matrices tick ("keepMatrices") with the matrices file ("matricesFile").
std::unique_ptr<ChainForm> makePseudoOffspringForm(Platform& platform, bool sexed, std::string help);

// "OUTPUT FILES": summary ("summaryFile") and global results ("globalFile") names, then one row per
// partial results file with its weight, its name ("partial<k>") and its keep tick ("keepPartial<k>").
struct PartialRow {
    const char* label;
    const char* weight;
};
std::unique_ptr<ChainForm> makeOutputFilesForm(Platform& platform, bool sexed,
                                               const std::vector<PartialRow>& rows, std::string help);
std::string partialFileId(int row);
std::string keepPartialId(int row);

}  // namespace kivra::forms
