#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// A genotype file read as tokens, with the reading position of the next record.
struct RecordSource {
    std::string path;
    std::shared_ptr<const std::vector<std::string>> file;
    std::size_t position = 0;
    bool separatorsAllowed = false;

    const std::vector<std::string>& tokens() const { return *file; }
    bool atEnd() const { return position >= file->size(); }
};

// Opens a genotype file; fails with "Cannot open file: <path>".
Status openRecordSource(const std::string& path, bool separatorsAllowed, RecordSource& source);

// Allele digit count of a run: half the length of the first genotype token met in the files, taken
// in the order given (reference parental file, other parental file, offspring file). 0 if none.
int runAlleleDigitCount(const std::vector<const RecordSource*>& files, int locusCount);

// Reads the next record of a parental file (a token starting with '*' is a one-token separator with
// all-zero cells) or of an offspring file. Cells of loci not in use get alleles 0 and 0.
Status readParentalRecord(RecordSource& source, const ParentageData& data, std::unique_ptr<Individual>& out);
Status readOffspringRecord(RecordSource& source, const ParentageData& data, std::unique_ptr<Individual>& out);

// Loads an allocation run: parental records from slot 0 (parentEnd), sexed the female records
// (femaleEnd), then the offspring (offspringEnd = individualCount; non-sexed femaleEnd = offspringEnd).
// Sets alleleDigits. Uses locusCount and locusUsed as they are.
Status loadNonSexedRun(ParentageData& data, const std::string& parentsFile, const std::string& offspringFile);
Status loadSexedRun(ParentageData& data, const std::string& malesFile, const std::string& femalesFile,
                    const std::string& offspringFile);

}  // namespace kivra
