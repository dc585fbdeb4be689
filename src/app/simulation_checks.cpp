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
CheckOutcome withRecords(CheckOutcome table, std::initializer_list<const std::string*> files, int locusCount,
                         FileRole role = FileRole::Sample) {
    if (!table.passed()) return table;
    for (const std::string* file : files) {
        int records = 0, parents = 0;
        if (Status st = walkGenotypeRecords(*file, locusCount, records, &parents); !st)
            return CheckOutcome::close(st.message());
        if (role == FileRole::Parents && parents == 0)
            return CheckOutcome::close(noParentInFileMessage(*file));
    }
    return CheckOutcome::pass();
}

// The loci file exists, names at least one locus and fits the capacities.
CheckOutcome checkLociFile(const std::string& lociFile) {
    TokenCache files;
    if (!files.file(lociFile).openable()) return CheckOutcome::stay(cannotOpenMessage(lociFile));
    auto data = std::make_unique<ParentageData>();
    if (Status st = readLocusNames(lociFile, *data, files); !st) return CheckOutcome::close(st.message());
    if (data->locusCount == 0) return CheckOutcome::close(noLociMessage(lociFile));
    return CheckOutcome::pass();
}

bool negative(double estimate) {
    return !(estimate >= 0);  // NaN too
}

bool aboveCapacity(double estimate) {
    return estimate > MaxIndividuals;
}

CheckOutcome checkIterationsThenLoci(int iterations, int maximum, const char* tooManyMessage,
                                     const std::string& lociFile, bool lociNameFirst) {
    if (lociNameFirst && lociFile.empty()) return CheckOutcome::stay(LociFileMissingMessage);
    if (iterations > maximum) return CheckOutcome::stay(tooManyMessage);
    if (iterations < 1) return CheckOutcome::stay(TooFewIterationsMessage);
    if (lociFile.empty()) return CheckOutcome::stay(LociFileMissingMessage);
    return checkLociFile(lociFile);
}

}  // namespace

std::string noParentInFileMessage(const std::string& path) {
    return path + " holds no parent";
}

CheckOutcome checkNonSexedFirstForm(const NonSexedFirstForm& f) {
    const CheckOutcome first =
        checkIterationsThenLoci(f.iterations, 999, NonSexedTooManyIterationsMessage, f.lociFile, true);
    if (!first.passed()) return first;
    if ((!f.parental && negative(f.pseudoCollected)) || negative(f.uncollected))
        return CheckOutcome::stay(NegativeEstimateMessage);
    if ((!f.parental && aboveCapacity(f.pseudoCollected)) || aboveCapacity(f.uncollected))
        return CheckOutcome::stay(TooLargeEstimateMessage);
    return CheckOutcome::pass();
}

CheckOutcome checkSexedFirstForm(const SexedFirstForm& f) {
    const CheckOutcome first =
        checkIterationsThenLoci(f.iterations, 1000, SexedTooManyIterationsMessage, f.lociFile, false);
    if (!first.passed()) return first;
    const bool collectedNegative =
        !f.parental && (negative(f.collectedMales) || negative(f.collectedFemales));
    if (collectedNegative || negative(f.uncollectedMales) || negative(f.uncollectedFemales))
        return CheckOutcome::stay(NegativeEstimateMessage);
    const bool collectedTooLarge =
        !f.parental && (aboveCapacity(f.collectedMales) || aboveCapacity(f.collectedFemales));
    if (collectedTooLarge || aboveCapacity(f.uncollectedMales) || aboveCapacity(f.uncollectedFemales))
        return CheckOutcome::stay(TooLargeEstimateMessage);
    return CheckOutcome::pass();
}

CheckOutcome checkNonSexedParentalForm(const std::string& parentsFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::ParentalNonSexed, parentsFile, locusCount),
                       {&parentsFile}, locusCount, FileRole::Parents);
}

CheckOutcome checkNonSexedPreParentalForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::PreParentalNonSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

CheckOutcome checkNonSexedUncollectedForm(const std::string& sampleFile, int locusCount) {
    return withRecords(
        checkSampleFileForm(SampleFileForm::UncollectedParentsNonSexed, sampleFile, locusCount),
        {&sampleFile}, locusCount);
}

CheckOutcome checkSexedParentalForm(const std::string& malesFile, const std::string& femalesFile,
                                    int locusCount) {
    return withRecords(checkTwoFileForm(TwoFileForm::ParentalSexed, malesFile, femalesFile, locusCount),
                       {&malesFile, &femalesFile}, locusCount, FileRole::Parents);
}

CheckOutcome checkSexedPreParentalForm(const std::string& maleSampleFile, const std::string& femaleSampleFile,
                                       int locusCount) {
    return withRecords(
        checkTwoFileForm(TwoFileForm::PreParentalSexed, maleSampleFile, femaleSampleFile, locusCount),
        {&maleSampleFile, &femaleSampleFile}, locusCount);
}

CheckOutcome checkUncollectedMalesForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::UncollectedMalesSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

CheckOutcome checkUncollectedFemalesForm(const std::string& sampleFile, int locusCount) {
    return withRecords(checkSampleFileForm(SampleFileForm::UncollectedFemalesSexed, sampleFile, locusCount),
                       {&sampleFile}, locusCount);
}

int countGenotypeRecords(const std::string& path, int locusCount) {
    int records = 0;
    return walkGenotypeRecords(path, locusCount, records) ? records : 0;
}

CheckOutcome checkNonSexedParentTotals(const NonSexedFirstForm& f, const std::string& parentsFile,
                                       int locusCount) {
    const double collected = f.parental ? countGenotypeRecords(parentsFile, locusCount) : f.pseudoCollected;
    if (collected + f.uncollected == 0) return CheckOutcome::stay(NoParentMessage);
    return CheckOutcome::pass();
}

CheckOutcome checkSexedParentTotals(const SexedFirstForm& f, const std::string& malesFile,
                                    const std::string& femalesFile, int locusCount) {
    const double males = f.parental ? countGenotypeRecords(malesFile, locusCount) : f.collectedMales;
    const double females = f.parental ? countGenotypeRecords(femalesFile, locusCount) : f.collectedFemales;
    if (f.uncollectedMales + males == 0 || females + f.uncollectedFemales == 0)
        return CheckOutcome::stay(NoParentMessage);
    return CheckOutcome::pass();
}

CheckOutcome checkPseudoOffspringForm(int pseudoOffspringCount, const ErrorModelEntry& e, bool sexed) {
    if (pseudoOffspringCount < 1) return CheckOutcome::stay(TooFewPseudoOffspringMessage);
    if (pseudoOffspringCount > MaxIndividuals) return CheckOutcome::stay(TooManyPseudoOffspringMessage);
    const Status model = validateErrorModel(e.pMinus2, e.pMinus1, e.pFocal, e.pPlus1, e.pPlus2,
                                            sexed ? SimulationMode::Sexed : SimulationMode::NonSexed);
    if (!model) return CheckOutcome::stay(model.message());
    return CheckOutcome::pass();
}

}  // namespace kivra
