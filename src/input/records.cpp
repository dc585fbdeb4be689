#include "input/records.h"

#include "input/genotype_token.h"
#include "input/input_errors.h"
#include "input/tokens.h"

namespace kivra {
namespace {

Status readRecord(RecordSource& source, const ParentageData& data, bool separatorsAllowed,
                  std::unique_ptr<Individual>& out) {
    const int loci = data.locusCount;
    auto individual = std::make_unique<Individual>();
    individual->genotypes.assign(loci, GenotypeCell{});
    const std::string& first = source.tokens()[source.position++];
    individual->id = first;
    // A separator's token is its identifier and has the same storage.
    if (first.size() > static_cast<std::size_t>(MaxIdentifierLength))
        return Status::error(identifierTooLongMessage(source.path, first));
    if (separatorsAllowed && first[0] == '*') {
        out = std::move(individual);
        return {};
    }
    if (source.tokens().size() - source.position < static_cast<std::size_t>(loci))
        return Status::error(incompleteRecordMessage(source.path, first));
    for (int l = 0; l < loci; ++l) {
        const std::string& token = source.tokens()[source.position++];
        if (!isValidGenotypeToken(token))
            return Status::error(invalidGenotypeTokenMessage(source.path, first, token));
        if (data.locusUsed[l] == 1) {
            AllelePair alleles = splitGenotypeToken(token, data.alleleDigits);
            individual->genotypes[l].allele1 = alleles.allele1;
            individual->genotypes[l].allele2 = alleles.allele2;
        }
    }
    out = std::move(individual);
    return {};
}

Status loadFile(ParentageData& data, RecordSource& source, bool parental, int& slot) {
    while (!source.atEnd()) {
        if (slot >= MaxIndividuals)
            return Status::error(tooManyRecordsMessage(source.path, source.tokens()[source.position]));
        std::unique_ptr<Individual> record;
        Status status =
            parental ? readParentalRecord(source, data, record) : readOffspringRecord(source, data, record);
        if (!status) return status;
        data.replaceIndividual(slot++, std::move(record));
    }
    return {};
}

}  // namespace

Status openRecordSource(const std::string& path, bool separatorsAllowed, RecordSource& source) {
    auto tokens = sharedFileTokens(path);
    if (!tokens) return Status::error(cannotOpenMessage(path));
    source.path = path;
    source.file = std::move(tokens);
    source.position = 0;
    source.separatorsAllowed = separatorsAllowed;
    return {};
}

int runAlleleDigitCount(const std::vector<const RecordSource*>& files, int locusCount) {
    if (locusCount < 1) return 0;
    for (const RecordSource* file : files) {
        const auto& tokens = file->tokens();
        std::size_t pos = 0;
        while (pos < tokens.size() && file->separatorsAllowed && tokens[pos][0] == '*') ++pos;
        if (pos + 1 < tokens.size()) return static_cast<int>(tokens[pos + 1].size() / 2);
    }
    return 0;
}

Status readParentalRecord(RecordSource& source, const ParentageData& data, std::unique_ptr<Individual>& out) {
    return readRecord(source, data, true, out);
}

Status readOffspringRecord(RecordSource& source, const ParentageData& data,
                           std::unique_ptr<Individual>& out) {
    return readRecord(source, data, false, out);
}

Status loadNonSexedRun(ParentageData& data, const std::string& parentsFile,
                       const std::string& offspringFile) {
    RecordSource parents, offspring;
    if (Status s = openRecordSource(parentsFile, true, parents); !s) return s;
    if (Status s = openRecordSource(offspringFile, false, offspring); !s) return s;
    data.alleleDigits = runAlleleDigitCount({&parents, &offspring}, data.locusCount);
    int slot = 0;
    if (Status s = loadFile(data, parents, true, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = loadFile(data, offspring, false, slot); !s) return s;
    data.offspringEnd = slot;
    data.femaleEnd = slot;
    data.individualCount = slot;
    return {};
}

Status loadSexedRun(ParentageData& data, const std::string& malesFile, const std::string& femalesFile,
                    const std::string& offspringFile) {
    RecordSource males, females, offspring;
    if (Status s = openRecordSource(malesFile, true, males); !s) return s;
    if (Status s = openRecordSource(femalesFile, true, females); !s) return s;
    if (Status s = openRecordSource(offspringFile, false, offspring); !s) return s;
    data.alleleDigits = runAlleleDigitCount({&males, &females, &offspring}, data.locusCount);
    int slot = 0;
    if (Status s = loadFile(data, males, true, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = loadFile(data, females, true, slot); !s) return s;
    data.femaleEnd = slot;
    if (Status s = loadFile(data, offspring, false, slot); !s) return s;
    data.offspringEnd = slot;
    data.individualCount = slot;
    return {};
}

}  // namespace kivra
