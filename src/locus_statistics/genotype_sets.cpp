#include "locus_statistics/genotype_sets.h"

#include <new>

#include "input/form_checks.h"
#include "input/input_errors.h"
#include "input/input_warnings.h"
#include "input/locus_names.h"
#include "input/records.h"
#include "input/tokens.h"

namespace kivra {
namespace {

struct InputFile {
    std::string path;
    GenotypeFileRole role;
    RecordSource source;
};

Status readLoci(const std::string& lociFile, ParentageData& data, TokenCache& cache) {
    const FileTokens& read = cache.file(lociFile);
    if (!read.read()) return read.status();
    if (Status st = readLocusNames(lociFile, data, cache); !st) return st;
    if (data.locusCount == 0) return Status::error(noLociMessage(lociFile));
    for (int l = 0; l < data.locusCount; ++l) data.locusUsed[l] = 1;
    return {};
}

}  // namespace

Status loadGenotypeSets(const GenotypeSetFiles& f, LoadedGenotypeSets& out) {
    out = LoadedGenotypeSets{};
    ParentageData& data = *out.data;
    TokenCache cache;
    if (Status st = readLoci(f.lociFile, data, cache); !st) return st;

    std::vector<InputFile> parental;
    if (!f.sampleFile.empty()) {
        parental.push_back({f.sampleFile, GenotypeFileRole::Sample, {}});
        if (!f.secondSampleFile.empty())
            parental.push_back({f.secondSampleFile, GenotypeFileRole::Sample, {}});
    } else if (!f.malesFile.empty() || !f.femalesFile.empty())
        parental = {{f.malesFile, GenotypeFileRole::MaleParents, {}},
                    {f.femalesFile, GenotypeFileRole::FemaleParents, {}}};
    else
        parental.push_back({f.parentsFile, GenotypeFileRole::Parents, {}});
    std::vector<InputFile> offspring;
    if (!f.offspringFile.empty()) offspring.push_back({f.offspringFile, GenotypeFileRole::Offspring, {}});

    const TokenList& names = cache.file(f.lociFile).list();
    std::vector<const RecordSource*> order;
    for (auto* group : {&parental, &offspring})
        for (InputFile& file : *group) {
            if (Status st = checkGenotypeFile(file.path, file.role, names, cache); !st) return st;
            const bool separators =
                file.role != GenotypeFileRole::Sample && file.role != GenotypeFileRole::Offspring;
            if (Status st = openRecordSource(file.path, separators, file.source, cache); !st) return st;
            order.push_back(&file.source);
        }
    data.alleleDigits = runAlleleDigitCount(order, data.locusCount);

    int slot = 0;
    GenotypeSet parents{f.sampleFile.empty() ? "parents" : "sample", {0, 0}, {}};
    for (InputFile& file : parental) {
        parents.sources.push_back({slot, file.path});
        if (Status st = appendRecords(data, file.source, RecordKind::Parental, slot); !st) return st;
    }
    parents.range.end = slot;
    data.parentEnd = data.femaleEnd = slot;
    out.sets.push_back(parents);
    for (InputFile& file : offspring) {
        GenotypeSet set{"offspring", {slot, slot}, {{slot, file.path}}};
        if (Status st = appendRecords(data, file.source, RecordKind::Offspring, slot); !st) return st;
        set.range.end = slot;
        out.sets.push_back(set);
        const std::string w =
            digitCountWarning(file.path, file.source.tokens(), &names, data.locusCount, data.alleleDigits);
        if (!w.empty()) out.warnings.push_back(w);
    }
    data.offspringEnd = data.individualCount = slot;
    return {};
}

Status computeLocusStatistics(const GenotypeSetFiles& files, const StatisticsSettings& settings,
                              std::vector<GenotypeSetStatistics>& sets, std::vector<std::string>* warnings) {
    sets.clear();
    try {
        LoadedGenotypeSets loaded;
        if (Status st = loadGenotypeSets(files, loaded); !st) return st;
        if (Status st = computeSetsStatistics(*loaded.data, loaded.sets, settings, sets); !st) {
            sets.clear();
            return st;
        }
        if (warnings) *warnings = loaded.warnings;
    } catch (const std::bad_alloc&) {
        sets.clear();
        return Status::error("Not enough memory to compute the locus statistics");
    }
    return {};
}

}  // namespace kivra
