#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/tokens.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// A genotype text read as tokens, with the reading position of the next record. The text comes
// from a file or from memory (a program that writes genotype files reads its own text back
// without going to the disk, so it never sees an older copy of the file).
struct RecordSource {
    std::string path;  // names the text in messages: the file it came from or stands for
    std::shared_ptr<const TokenList> file = std::make_shared<const TokenList>();
    std::size_t position = 0;
    bool separatorsAllowed = false;

    const TokenList& tokens() const { return *file; }
    bool atEnd() const { return position >= file->size(); }
};

// Opens a genotype file through the cache; fails with the reading message of the file
// ("Cannot open file: <path>", too large, not enough memory).
Status openRecordSource(const std::string& path, bool separatorsAllowed, RecordSource& source,
                        TokenCache& files);

// A genotype text held in memory, named as the file it stands for.
RecordSource textRecordSource(std::string path, std::string_view text, bool separatorsAllowed);

// Allele digit count of a run: half the length of the first genotype token met in the files, taken
// in the order given (reference parental file, other parental file, offspring file). 0 if none.
int runAlleleDigitCount(const std::vector<const RecordSource*>& files, int locusCount);

// Reads the next record of a parental file (a token starting with '*' is a one-token separator with
// all-zero cells) or of an offspring file. Cells of loci not in use get alleles 0 and 0. Once the
// run's digit count is known (alleleDigits > 0), a parental genotype must have the length of the
// run's genotypes, 2 x alleleDigits: split with the run's digit count, a shorter one would give
// the parent an undefined allele. A record already in out is read into again, keeping its storage.
Status readParentalRecord(RecordSource& source, const ParentageData& data, std::unique_ptr<Individual>& out);
Status readOffspringRecord(RecordSource& source, const ParentageData& data, std::unique_ptr<Individual>& out);

enum class RecordKind { Parental, Offspring };

// The message of a record that could not be read (failure: what readParentalRecord or
// readOffspringRecord said), with the line of another shape that put the records off and the line
// about another program's table when there are.
std::string unreadRecordMessage(const RecordSource& source, RecordKind kind, int locusCount,
                                const Status& failure);

// Reads every remaining record of a source into the slots from slot on (slot ends after the last
// one), splitting genotypes with data.alleleDigits and honouring data.locusUsed. Fails, naming the
// file and the record, on a record the program cannot store (more than MaxIndividuals slots, long
// identifiers, invalid or incomplete genotypes). This is how generated parents and offspring are
// read back from the text the program wrote for them:
//     RecordSource parents = textRecordSource(paths.uncollectedParents, text, false);
//     int slot = data.parentEnd;
//     if (Status s = appendRecords(data, parents, RecordKind::Parental, slot); !s) return s;
Status appendRecords(ParentageData& data, RecordSource& source, RecordKind kind, int& slot);

// Loads an allocation run: parental records from slot 0 (parentEnd), sexed the female records
// (femaleEnd), then the offspring (offspringEnd = individualCount; non-sexed femaleEnd = offspringEnd).
// Sets alleleDigits. Uses locusCount and locusUsed as they are.
Status loadNonSexedRun(ParentageData& data, const std::string& parentsFile, const std::string& offspringFile,
                       TokenCache& files);
Status loadSexedRun(ParentageData& data, const std::string& malesFile, const std::string& femalesFile,
                    const std::string& offspringFile, TokenCache& files);

}  // namespace kivra
