#include "app/simulation_checks.h"

#include <memory>

#include "input/input_errors.h"
#include "input/locus_names.h"
#include "input/records.h"
#include "input/tokens.h"
#include "model/capacities.h"
#include "model/parentage_data.h"
#include "simulation/error_model.h"

namespace kivra {
namespace {

// Reads every record of a genotype file with the loader's rules, counting them (and, apart, the
// records that are a parent rather than a group separator).
Status walkGenotypeRecords(const std::string& path, int locusCount, int& records, int* parents = nullptr) {
    records = 0;
    if (parents) *parents = 0;
    RecordSource source;
    TokenCache files;
    if (Status st = openRecordSource(path, true, source, files); !st) return st;
    auto data = std::make_unique<ParentageData>();
    data->locusCount = locusCount;
    while (!source.atEnd()) {
        std::unique_ptr<Individual> record;
        if (Status st = readParentalRecord(source, *data, record); !st)
            return Status::error(unreadRecordMessage(source, RecordKind::Parental, locusCount, st));
        ++records;
        if (parents && !record->id.starts_with('*')) ++*parents;
    }
    return {};
}

enum class FileRole { Sample, Parents };

// The form's check table, then the records of each file as the loader reads them. A file of collected
// parents must hold a parent: without one the run would draw every pair from the uncollected parents.
Status withRecords(Status table, std::initializer_list<const std::string*> files, int locusCount,
                   FileRole role = FileRole::Sample) {
    if (!table.ok()) return table;
    for (const std::string* file : files) {
        int records = 0, parents = 0;
        if (Status st = walkGenotypeRecords(*file, locusCount, records, &parents); !st)
            return inputRefusal(st.message());
        if (role == FileRole::Parents && parents == 0) return inputRefusal(noParentInFileMessage(*file));
    }
    return Status();
}

// The loci file exists, names at least one locus and fits the capacities.
Status checkLociFile(const std::string& lociFile) {
    TokenCache files;
    if (!files.file(lociFile).openable()) return fieldRefusal(cannotOpenMessage(lociFile));
    auto data = std::make_unique<ParentageData>();
    if (Status st = readLocusNames(lociFile, *data, files); !st) return inputRefusal(st.message());
    if (data->locusCount == 0) return inputRefusal(noLociMessage(lociFile));
    return Status();
}

bool negative(double estimate) {
    return !(estimate >= 0);  // NaN too
}

bool aboveCapacity(double estimate) {
    return estimate > MaxIndividuals;
}

Status checkIterationsThenLoci(int iterations, int maximum, const char* tooManyMessage,
                               const std::string& lociFile, bool lociNameFirst) {
    if (lociNameFirst && lociFile.empty()) return fieldRefusal(LociFileMissingMessage);
    if (iterations > maximum) return fieldRefusal(tooManyMessage);
    if (iterations < 1) return fieldRefusal(TooFewIterationsMessage);
    if (lociFile.empty()) return fieldRefusal(LociFileMissingMessage);
    return checkLociFile(lociFile);
}

}  // namespace

std::string noParentInFileMessage(const std::string& path) {
    return path + " holds no parent";
}

Status checkNonSexedFirstForm(const NonSexedFirstForm& f) {
    const Status first =
        checkIterationsThenLoci(f.iterations, 999, NonSexedTooManyIterationsMessage, f.lociFile, true);
    if (!first.ok()) return first;
    if ((!f.parental && negative(f.pseudoCollected)) || negative(f.uncollected))
        return fieldRefusal(NegativeEstimateMessage);
    if ((!f.parental && aboveCapacity(f.pseudoCollected)) || aboveCapacity(f.uncollected))
        return fieldRefusal(TooLargeEstimateMessage);
    return Status();
}

Status checkSexedFirstForm(const SexedFirstForm& f) {
    const Status first =
        checkIterationsThenLoci(f.iterations, 1000, SexedTooManyIterationsMessage, f.lociFile, false);
    if (!first.ok()) return first;
    const bool collectedNegative =
        !f.parental && (negative(f.collectedMales) || negative(f.collectedFemales));
    if (collectedNegative || negative(f.uncollectedMales) || negative(f.uncollectedFemales))
        return fieldRefusal(NegativeEstimateMessage);
    const bool collectedTooLarge =
        !f.parental && (aboveCapacity(f.collectedMales) || aboveCapacity(f.collectedFemales));
    if (collectedTooLarge || aboveCapacity(f.uncollectedMales) || aboveCapacity(f.uncollectedFemales))
        return fieldRefusal(TooLargeEstimateMessage);
    return Status();
}

Status checkNonSexedParentalForm(const std::string& parentsFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::ParentalNonSexed, parentsFile, locusCount),
                       {&parentsFile}, locusCount, FileRole::Parents);
}

Status checkNonSexedPreParentalForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::PreParentalNonSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

Status checkNonSexedUncollectedForm(const std::string& sampleFile, int locusCount) {
    return withRecords(
        checkSampleFileForm(SampleFileForm::UncollectedParentsNonSexed, sampleFile, locusCount),
        {&sampleFile}, locusCount);
}

Status checkSexedParentalForm(const std::string& malesFile, const std::string& femalesFile, int locusCount) {
    return withRecords(checkTwoFileForm(TwoFileForm::ParentalSexed, malesFile, femalesFile, locusCount),
                       {&malesFile, &femalesFile}, locusCount, FileRole::Parents);
}

Status checkSexedPreParentalForm(const std::string& maleSampleFile, const std::string& femaleSampleFile,
                                 int locusCount) {
    return withRecords(
        checkTwoFileForm(TwoFileForm::PreParentalSexed, maleSampleFile, femaleSampleFile, locusCount),
        {&maleSampleFile, &femaleSampleFile}, locusCount);
}

Status checkUncollectedMalesForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::UncollectedMalesSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

Status checkUncollectedFemalesForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::UncollectedFemalesSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

int countGenotypeRecords(const std::string& path, int locusCount) {
    int records = 0;
    return walkGenotypeRecords(path, locusCount, records) ? records : 0;
}

Status checkNonSexedParentTotals(const NonSexedFirstForm& f, const std::string& parentsFile, int locusCount) {
    const double collected = f.parental ? countGenotypeRecords(parentsFile, locusCount) : f.pseudoCollected;
    if (collected + f.uncollected == 0) return fieldRefusal(NoParentMessage);
    return Status();
}

Status checkSexedParentTotals(const SexedFirstForm& f, const std::string& malesFile,
                              const std::string& femalesFile, int locusCount) {
    const double males = f.parental ? countGenotypeRecords(malesFile, locusCount) : f.collectedMales;
    const double females = f.parental ? countGenotypeRecords(femalesFile, locusCount) : f.collectedFemales;
    if (f.uncollectedMales + males == 0 || females + f.uncollectedFemales == 0)
        return fieldRefusal(NoParentMessage);
    return Status();
}

Status checkPseudoOffspringForm(int pseudoOffspringCount, const ErrorModelEntry& e, bool sexed) {
    if (pseudoOffspringCount < 1) return fieldRefusal(TooFewPseudoOffspringMessage);
    if (pseudoOffspringCount > MaxIndividuals) return fieldRefusal(TooManyPseudoOffspringMessage);
    const Status model = validateErrorModel(e.pMinus2, e.pMinus1, e.pFocal, e.pPlus1, e.pPlus2,
                                            sexed ? SimulationMode::Sexed : SimulationMode::NonSexed);
    if (!model) return fieldRefusal(model.message());
    return Status();
}

}  // namespace kivra
