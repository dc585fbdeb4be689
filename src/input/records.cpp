#include "input/records.h"

#include <new>

#include "input/genotype_faults.h"
#include "input/genotype_token.h"
#include "input/input_errors.h"

namespace kivra {
namespace {

Status readRecord(RecordSource& source, const ParentageData& data, RecordKind kind,
                  std::unique_ptr<Individual>& out) {
    const int loci = data.locusCount;
    const std::string_view first = source.tokens()[source.position++];
    // A separator's token is its identifier and has the same storage.
    if (first.size() > static_cast<std::size_t>(MaxIdentifierLength))
        return Status::error(identifierTooLongMessage(source.path, std::string(first)));
    // A record given in out is read into again (with its storage), else a new one.
    std::unique_ptr<Individual> individual = out ? std::move(out) : std::make_unique<Individual>();
    renewIndividual(*individual);
    individual->genotypes.assign(loci, GenotypeCell{});
    individual->id = std::string(first);
    const bool parental = kind == RecordKind::Parental;
    if (parental && source.separatorsAllowed && first[0] == '*') {
        out = std::move(individual);
        return {};
    }
    if (source.tokens().size() - source.position < static_cast<std::size_t>(loci))
        return Status::error(incompleteRecordMessage(source.path, individual->id));
    const std::size_t runLength = 2 * static_cast<std::size_t>(data.alleleDigits);
    for (int l = 0; l < loci; ++l) {
        const std::string_view token = source.tokens()[source.position++];
        if (!isValidGenotypeToken(token))
            return Status::error(
                invalidGenotypeTokenMessage(source.path, individual->id, std::string(token)));
        if (parental && runLength > 0 && token.size() != runLength)
            return Status::error(parentalTokenLengthMessage(source.path, individual->id, std::string(token),
                                                            data.alleleDigits));
        if (data.locusUsed[l] == 1) {
            AllelePair alleles = splitGenotypeToken(token, data.alleleDigits);
            individual->genotypes[l].allele1 = alleles.allele1;
            individual->genotypes[l].allele2 = alleles.allele2;
        }
    }
    out = std::move(individual);
    return {};
}

}  // namespace

Status openRecordSource(const std::string& path, bool separatorsAllowed, RecordSource& source,
                        TokenCache& files) {
    const FileTokens& read = files.file(path);
    if (Status s = read.status(); !s) return s;
    source.path = path;
    source.file = read.tokens;
    source.position = 0;
    source.separatorsAllowed = separatorsAllowed;
    return {};
}

RecordSource textRecordSource(std::string path, std::string_view text, bool separatorsAllowed) {
    RecordSource source;
    source.path = std::move(path);
    source.file = std::make_shared<const TokenList>(splitTokens(text));
    source.separatorsAllowed = separatorsAllowed;
    return source;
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
    return readRecord(source, data, RecordKind::Parental, out);
}

Status readOffspringRecord(RecordSource& source, const ParentageData& data,
                           std::unique_ptr<Individual>& out) {
    return readRecord(source, data, RecordKind::Offspring, out);
}

std::string unreadRecordMessage(const RecordSource& source, RecordKind kind, int locusCount,
                                const Status& failure) {
    const GenotypeFile file{source.path, source.tokens(), nullptr, locusCount,
                            source.separatorsAllowed && kind == RecordKind::Parental};
    std::string message = failure.message();
    if (const std::string shape = recordShapeHint(file, source.position); !shape.empty())
        message += "\n" + shape;
    return withOtherTableHint(message, source.tokens(), locusCount, file.separatorsAllowed);
}

Status appendRecords(ParentageData& data, RecordSource& source, RecordKind kind, int& slot) {
    try {
        std::unique_ptr<Individual> record;
        while (!source.atEnd()) {
            if (slot >= MaxIndividuals)
                return Status::error(
                    tooManyRecordsMessage(source.path, std::string(source.tokens()[source.position])));
            if (Status status = readRecord(source, data, kind, record); !status)
                return Status::error(unreadRecordMessage(source, kind, data.locusCount, status));
            // A slot an earlier load used takes a copy into its record's storage; record is then read
            // into again for the next one.
            if (slot < static_cast<int>(data.individuals.size()) && data.individuals[slot])
                *data.individuals[slot] = *record;
            else
                data.replaceIndividual(slot, std::move(record));
            ++slot;
        }
    } catch (const std::bad_alloc&) {
        return Status::error(notEnoughMemoryMessage(source.path));
    }
    return {};
}

Status loadNonSexedRun(ParentageData& data, const std::string& parentsFile, const std::string& offspringFile,
                       TokenCache& files) {
    RecordSource parents, offspring;
    if (Status s = openRecordSource(parentsFile, true, parents, files); !s) return s;
    if (Status s = openRecordSource(offspringFile, false, offspring, files); !s) return s;
    data.alleleDigits = runAlleleDigitCount({&parents, &offspring}, data.locusCount);
    int slot = 0;
    if (Status s = appendRecords(data, parents, RecordKind::Parental, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = appendRecords(data, offspring, RecordKind::Offspring, slot); !s) return s;
    data.offspringEnd = slot;
    data.femaleEnd = slot;
    data.individualCount = slot;
    return {};
}

Status loadSexedRun(ParentageData& data, const std::string& malesFile, const std::string& femalesFile,
                    const std::string& offspringFile, TokenCache& files) {
    RecordSource males, females, offspring;
    if (Status s = openRecordSource(malesFile, true, males, files); !s) return s;
    if (Status s = openRecordSource(femalesFile, true, females, files); !s) return s;
    if (Status s = openRecordSource(offspringFile, false, offspring, files); !s) return s;
    data.alleleDigits = runAlleleDigitCount({&males, &females, &offspring}, data.locusCount);
    int slot = 0;
    if (Status s = appendRecords(data, males, RecordKind::Parental, slot); !s) return s;
    data.parentEnd = slot;
    if (Status s = appendRecords(data, females, RecordKind::Parental, slot); !s) return s;
    data.femaleEnd = slot;
    if (Status s = appendRecords(data, offspring, RecordKind::Offspring, slot); !s) return s;
    data.offspringEnd = slot;
    data.individualCount = slot;
    return {};
}

}  // namespace kivra
