#pragma once

#include <string>

#include "input/tokens.h"
#include "model/status.h"

namespace kivra {

// The checks a form runs on confirmation give a Status: ok, a field to correct (its message shown, the
// form stays open), or an input refused (its message shown, none if empty, then the form closes).
inline Status fieldRefusal(std::string message) {
    return Status::error(std::move(message), FailureKind::Field);
}
inline Status inputRefusal(std::string message) {
    return Status::error(std::move(message), FailureKind::Input);
}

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
Status checkNonSexedSetupFiles(const NonSexedSetupFields& fields, TokenCache& files);
Status checkSexedSetupFiles(const SexedSetupFields& fields, TokenCache& files);
Status checkNonSexedSetupFiles(const NonSexedSetupFields& fields);
Status checkSexedSetupFiles(const SexedSetupFields& fields);

// Simulation file forms with one file; L is the token count of the loci scratch file.
enum class SampleFileForm {
    UncollectedParentsNonSexed,
    PreParentalNonSexed,
    UncollectedMalesSexed,
    UncollectedFemalesSexed,
    ParentalNonSexed,
};
Status checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount, TokenCache& files);
Status checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount);
Status checkSampleFileForm(SampleFileForm form, const std::string& file, const std::string& scratchPath);

// Simulation file forms with a male and a female file.
enum class TwoFileForm { ParentalSexed, PreParentalSexed };
Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                        int locusCount, TokenCache& files);
Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                        int locusCount);
Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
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
Status checkGenotypeFile(const std::string& path, GenotypeFileRole role, const TokenList& locusNames,
                         TokenCache& files);

}  // namespace kivra
