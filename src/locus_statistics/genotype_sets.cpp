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

// The input files of the sets in their order: the parental ones, then the offspring file if any.
struct SetFiles {
    std::vector<InputFile> parental, offspring;
};

SetFiles setFilesOf(const GenotypeSetFiles& f) {
    SetFiles files;
    std::vector<InputFile>& parental = files.parental;
    if (!f.sampleFile.empty()) {
        parental.push_back({f.sampleFile, GenotypeFileRole::Sample, {}});
        if (!f.secondSampleFile.empty())
            parental.push_back({f.secondSampleFile, GenotypeFileRole::Sample, {}});
    } else if (!f.malesFile.empty() || !f.femalesFile.empty())
        parental = {{f.malesFile, GenotypeFileRole::MaleParents, {}},
                    {f.femalesFile, GenotypeFileRole::FemaleParents, {}}};
    else
        parental.push_back({f.parentsFile, GenotypeFileRole::Parents, {}});
    if (!f.offspringFile.empty())
        files.offspring.push_back({f.offspringFile, GenotypeFileRole::Offspring, {}});
    return files;
}

// The checks of every file of the sets, as the forms that take them make them, opening each.
Status checkSetFiles(SetFiles& files, const TokenList& names, TokenCache& cache) {
    for (auto* group : {&files.parental, &files.offspring})
        for (InputFile& file : *group) {
            if (Status st = checkGenotypeFile(file.path, file.role, names, cache); !st) return st;
            const bool separators =
                file.role != GenotypeFileRole::Sample && file.role != GenotypeFileRole::Offspring;
            if (Status st = openRecordSource(file.path, separators, file.source, cache); !st) return st;
        }
    return {};
}

std::string digitWarningOf(const InputFile& file, const TokenList& names, const ParentageData& data) {
    return digitCountWarning(file.path, file.source.tokens(), &names, data.locusCount, data.alleleDigits);
}

}  // namespace

Status loadGenotypeSets(const GenotypeSetFiles& f, LoadedGenotypeSets& out) {
    out = LoadedGenotypeSets{};
    ParentageData& data = *out.data;
    TokenCache cache;
    if (Status st = readLoci(f.lociFile, data, cache); !st) return st;

    SetFiles files = setFilesOf(f);
    const TokenList& names = cache.file(f.lociFile).list();
    if (Status st = checkSetFiles(files, names, cache); !st) return st;
    std::vector<const RecordSource*> order;
    for (auto* group : {&files.parental, &files.offspring})
        for (const InputFile& file : *group) order.push_back(&file.source);
    data.alleleDigits = runAlleleDigitCount(order, data.locusCount);

    int slot = 0;
    GenotypeSet parents{f.sampleFile.empty() ? "parents" : "sample", {0, 0}, {}};
    for (InputFile& file : files.parental) {
        parents.sources.push_back({slot, file.path});
        if (Status st = appendRecords(data, file.source, RecordKind::Parental, slot); !st) return st;
    }
    parents.range.end = slot;
    data.parentEnd = data.femaleEnd = slot;
    out.sets.push_back(parents);
    for (InputFile& file : files.offspring) {
        GenotypeSet set{"offspring", {slot, slot}, {{slot, file.path}}};
        if (Status st = appendRecords(data, file.source, RecordKind::Offspring, slot); !st) return st;
        set.range.end = slot;
        out.sets.push_back(set);
        const std::string w = digitWarningOf(file, names, data);
        if (!w.empty()) out.warnings.push_back(w);
    }
    data.offspringEnd = data.individualCount = slot;
    return {};
}

Status checkedGenotypeSets(const GenotypeSetFiles& f, const CheckedRecords& checked,
                           std::vector<GenotypeSet>& sets, std::vector<std::string>& warnings) {
    sets.clear();
    warnings.clear();
    const ParentageData& data = *checked.data;
    TokenCache cache = checked.files;
    ParentageData names;
    if (Status st = readLoci(f.lociFile, names, cache); !st) return st;
    SetFiles files = setFilesOf(f);
    if (Status st = checkSetFiles(files, cache.file(f.lociFile).list(), cache); !st) return st;

    // The run's parental files end at parentEnd, then (sexed) at femaleEnd; the offspring follow.
    const std::vector<int> ends = files.parental.size() > 1 ? std::vector<int>{data.parentEnd, data.femaleEnd}
                                                            : std::vector<int>{data.parentEnd};
    GenotypeSet parents{f.sampleFile.empty() ? "parents" : "sample", {0, ends.back()}, {}};
    for (std::size_t k = 0; k < files.parental.size() && k < ends.size(); ++k)
        parents.sources.push_back({k == 0 ? 0 : ends[k - 1], files.parental[k].path});
    sets.push_back(parents);
    for (const InputFile& file : files.offspring) {
        sets.push_back({"offspring", {ends.back(), data.offspringEnd}, {{ends.back(), file.path}}});
        const std::string w = digitWarningOf(file, cache.file(f.lociFile).list(), data);
        if (!w.empty()) warnings.push_back(w);
    }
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

Status computeLocusStatistics(const GenotypeSetFiles& files, const CheckedRecords& checked,
                              const StatisticsSettings& settings, std::vector<GenotypeSetStatistics>& sets) {
    sets.clear();
    try {
        std::vector<GenotypeSet> described;
        std::vector<std::string> warnings;
        if (Status st = checkedGenotypeSets(files, checked, described, warnings); !st) return st;
        if (Status st = computeSetsStatistics(*checked.data, described, settings, sets); !st) {
            sets.clear();
            return st;
        }
    } catch (const std::bad_alloc&) {
        sets.clear();
        return Status::error("Not enough memory to compute the locus statistics");
    }
    return {};
}

}  // namespace kivra
