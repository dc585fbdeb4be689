#pragma once

#include <string>

#include "input/tokens.h"

namespace kivra {

// Outcome of the checks a form runs on confirmation.
enum class CheckStatus {
    Passed,
    Stay,   // message shown, the form stays open for correction
    Close,  // message shown (none if empty), then the form closes
};

struct CheckOutcome {
    CheckStatus status = CheckStatus::Passed;
    std::string message;

    bool passed() const { return status == CheckStatus::Passed; }
    static CheckOutcome pass() { return {}; }
    static CheckOutcome stay(std::string m) { return {CheckStatus::Stay, std::move(m)}; }
    static CheckOutcome close(std::string m) { return {CheckStatus::Close, std::move(m)}; }
};

inline constexpr const char* PositiveNumberMessage = "Enter a positive number";
inline constexpr const char* IntegerFieldMessage = "Please enter an integer.";
inline constexpr const char* SeparatorMismatchMessage =
    "Male and female parent files must have the same number of group separators!";

struct NonSexedSetupFields {
    std::string parentsFile;
    std::string offspringFile;
    std::string lociFile;
    int maxOffsetTolerance = 2;
};

struct SexedSetupFields {
    std::string maleParentsFile;
    std::string femaleParentsFile;
    std::string offspringFile;
    std::string lociFile;
    int maxOffsetTolerance = 2;
};

// The check table of each allocation setup form, in its order. Each file is read once through the
// cache (the overloads without one read every file afresh). A file that cannot be opened keeps the
// form open; one too large to read closes it with its message.
CheckOutcome checkNonSexedSetupFiles(const NonSexedSetupFields& fields, TokenCache& files);
CheckOutcome checkSexedSetupFiles(const SexedSetupFields& fields, TokenCache& files);
CheckOutcome checkNonSexedSetupFiles(const NonSexedSetupFields& fields);
CheckOutcome checkSexedSetupFiles(const SexedSetupFields& fields);

// Simulation file forms with one file; L is the token count of the loci scratch file.
enum class SampleFileForm {
    UncollectedParentsNonSexed,
    PreParentalNonSexed,
    UncollectedMalesSexed,
    UncollectedFemalesSexed,
    ParentalNonSexed,
};
CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount,
                                 TokenCache& files);
CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount);
CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file,
                                 const std::string& scratchPath);

// Simulation file forms with a male and a female file.
enum class TwoFileForm { ParentalSexed, PreParentalSexed };
CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              int locusCount, TokenCache& files);
CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              int locusCount);
CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              const std::string& scratchPath);

// The role of a genotype file checked on its own (outside a form's chain): it decides the rule on
// undefined alleles, whether group separators may stand between records, and the messages, which are
// those of the forms that take such a file.
enum class GenotypeFileRole {
    Parents,        // separators allowed, no undefined allele
    MaleParents,    // as Parents, with the male messages
    FemaleParents,  // as Parents, with the female messages
    Sample,         // an allele-frequency sample: both alleles or none
    Offspring,      // both alleles or none
};

// The check table of one genotype file: it can be read, its genotypes have an even number of digits
// (pass A), and its undefined alleles follow the rule of its role (pass B). A file that cannot be opened
// stays (another name may be given); the other failures close, with the message and where in the file
// the fault is.
CheckOutcome checkGenotypeFile(const std::string& path, GenotypeFileRole role, const TokenList& locusNames,
                               TokenCache& files);

}  // namespace kivra
