#include "input/form_checks.h"

#include <optional>
#include <vector>

#include "input/genotype_checks.h"
#include "input/genotype_faults.h"
#include "input/tokens.h"

namespace kivra {
namespace {

const char* const OffspringOddDigits = "Some offspring loci are represented with an odd number of digits!";
const char* const OffspringZeros =
    "Offspring loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
    "(two strings of 0s)!";
const char* const OffspringMissing = "Offspring file name is missing!";
const char* const LociMissing = "Names of loci file name is missing!";

// The first file among paths that cannot be used: one that cannot be opened keeps the form open for
// another name; one that reading gave up on (too large, no memory) closes it.
std::optional<Status> firstUnusable(const std::vector<std::string>& paths, TokenCache& files) {
    for (const auto& p : paths) {
        const FileTokens& read = files.file(p);
        if (!read.openable()) return fieldRefusal(cannotOpenMessage(p));
        if (!read.read()) return inputRefusal(read.status().message());
    }
    return std::nullopt;
}

// A remembered failure code: later failures overwrite it; an empty code closes without message.
struct Remembered {
    bool set = false;
    std::string message;
    void remember(std::string m) {
        set = true;
        message = std::move(m);
    }
    Status outcome() const { return set ? inputRefusal(message) : Status(); }
};

// A genotype file under check: its name and tokens, the loci its records hold, and whether group
// separators may stand between them.
struct CheckedFile {
    const std::string& path;
    const TokenList& tokens;
    const TokenList* locusNames;  // null when only the number of loci is known
    int loci;
    bool separators;

    bool digitsPass() const { return checkGenotypeDigits(tokens, loci, separators); }
    bool zerosPass(ZeroRule rule) const { return checkGenotypeZeros(tokens, loci, separators, rule); }
    // The check's message, followed by where in the file the fault is.
    std::string explain(const char* message, GenotypeFault fault) const {
        return explainGenotypeFault(message, {path, tokens, locusNames, loci, separators}, fault);
    }
};

GenotypeFault faultOf(ZeroRule rule) {
    return rule == ZeroRule::NoUndefinedAllele ? GenotypeFault::UndefinedAllele : GenotypeFault::HalfDefined;
}

// Parental file: pass A, then pass B NoUndefinedAllele only if A passed.
void checkParental(const CheckedFile& file, Remembered& code, const char* oddMessage,
                   const char* zeroMessage) {
    if (!file.digitsPass())
        code.remember(file.explain(oddMessage, GenotypeFault::OddDigits));
    else if (!file.zerosPass(ZeroRule::NoUndefinedAllele))
        code.remember(file.explain(zeroMessage, GenotypeFault::UndefinedAllele));
}

// Offspring file: odd digits at once; pass B BothOrNone as a remembered code.
std::optional<Status> checkOffspring(const CheckedFile& file, Remembered& code) {
    if (!file.digitsPass()) return inputRefusal(file.explain(OffspringOddDigits, GenotypeFault::OddDigits));
    if (!file.zerosPass(ZeroRule::BothOrNone))
        code.remember(file.explain(OffspringZeros, GenotypeFault::HalfDefined));
    return std::nullopt;
}

}  // namespace

Status checkNonSexedSetupFiles(const NonSexedSetupFields& f, TokenCache& files) {
    if (f.parentsFile.empty()) return fieldRefusal("Parent file name is missing!");
    if (f.offspringFile.empty()) return fieldRefusal(OffspringMissing);
    if (f.lociFile.empty()) return fieldRefusal(LociMissing);
    if (auto unusable = firstUnusable({f.parentsFile, f.offspringFile, f.lociFile}, files)) return *unusable;
    if (f.maxOffsetTolerance < 0) return fieldRefusal(PositiveNumberMessage);

    const TokenList& names = files.file(f.lociFile).list();
    const int loci = static_cast<int>(names.size());
    Remembered code;
    checkParental({f.parentsFile, files.file(f.parentsFile).list(), &names, loci, true}, code,
                  "Some parental loci are represented with an odd number of digits!",
                  "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    if (auto atOnce =
            checkOffspring({f.offspringFile, files.file(f.offspringFile).list(), &names, loci, false}, code))
        return *atOnce;
    return code.outcome();
}

Status checkSexedSetupFiles(const SexedSetupFields& f, TokenCache& files) {
    if (f.maleParentsFile.empty()) return fieldRefusal("Male parent file name is missing!");
    if (f.femaleParentsFile.empty()) return fieldRefusal("Female parent file name is missing!");
    if (f.offspringFile.empty()) return fieldRefusal(OffspringMissing);
    if (f.lociFile.empty()) return fieldRefusal(LociMissing);
    if (auto unusable =
            firstUnusable({f.maleParentsFile, f.femaleParentsFile, f.offspringFile, f.lociFile}, files))
        return *unusable;
    if (f.maxOffsetTolerance < 0) return fieldRefusal(PositiveNumberMessage);

    const TokenList& males = files.file(f.maleParentsFile).list();
    const TokenList& females = files.file(f.femaleParentsFile).list();
    Remembered code;
    if (countSeparatorTokens(males) != countSeparatorTokens(females)) code.remember(SeparatorMismatchMessage);
    const TokenList& names = files.file(f.lociFile).list();
    const int loci = static_cast<int>(names.size());
    checkParental(
        {f.maleParentsFile, males, &names, loci, true}, code,
        "Some male parental loci are represented with an odd number of digits!",
        "Male parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    checkParental(
        {f.femaleParentsFile, females, &names, loci, true}, code,
        "Some female parental loci are represented with an odd number of digits!",
        "Female parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    if (auto atOnce =
            checkOffspring({f.offspringFile, files.file(f.offspringFile).list(), &names, loci, false}, code))
        return *atOnce;
    return code.outcome();
}

Status checkSampleFileForm(SampleFileForm form, const std::string& file, int loci, TokenCache& files) {
    const bool parental = form == SampleFileForm::ParentalNonSexed;
    if (file.empty())
        return fieldRefusal(parental ? "Parent file name is missing!" : "File name is missing!");
    if (auto unusable = firstUnusable({file}, files)) return *unusable;
    const CheckedFile sample{file, files.file(file).list(), nullptr, loci, false};
    if (!sample.digitsPass())
        return inputRefusal(sample.explain("Some parental loci are represented with an odd number of digits!",
                                           GenotypeFault::OddDigits));
    const ZeroRule rule = parental ? ZeroRule::NoUndefinedAllele : ZeroRule::BothOrNone;
    if (!sample.zerosPass(rule))
        return inputRefusal(sample.explain(
            parental
                ? "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!"
                : "Loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
                  "(two strings of 0s)!",
            faultOf(rule)));
    return Status();
}

Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                        int loci, TokenCache& files) {
    const bool parental = form == TwoFileForm::ParentalSexed;
    if (parental) {
        if (maleFile.empty()) return fieldRefusal("Male parent file name is missing!");
        if (femaleFile.empty()) return fieldRefusal("Female parent file name is missing!");
    } else if (maleFile.empty() || femaleFile.empty()) {
        return fieldRefusal("sample file name is missing!");
    }
    if (auto unusable = firstUnusable({maleFile, femaleFile}, files)) return *unusable;

    const ZeroRule rule = parental ? ZeroRule::NoUndefinedAllele : ZeroRule::BothOrNone;
    Remembered code;
    const CheckedFile males{maleFile, files.file(maleFile).list(), nullptr, loci, false};
    if (!males.digitsPass())
        code.remember(males.explain("Some male parental loci are represented with an odd number of digits!",
                                    GenotypeFault::OddDigits));
    else if (!males.zerosPass(rule))
        code.remember(males.explain(
            parental
                ? "Male parental loci should not contain undefined alleles i.e. represented by a string of "
                  "0s!"
                : "Male loci should contain totally defined alleles(no string of 0s) or totally undefined "
                  "alleles (two strings of 0s)!",
            faultOf(rule)));
    const CheckedFile females{femaleFile, files.file(femaleFile).list(), nullptr, loci, false};
    if (!females.digitsPass())
        return inputRefusal(
            females.explain("Some female parent loci are represented with an odd number of digits!",
                            GenotypeFault::OddDigits));
    if (!females.zerosPass(rule))
        code.remember(females.explain(
            parental
                ? "Female parental loci should not contain undefined alleles i.e. represented by a string of "
                  "0s!"
                : "Femele loci should contain totally defined alleles(no string of 0s) or totally undefined "
                  "alleles (two strings of 0s)!",
            faultOf(rule)));
    return code.outcome();
}

Status checkGenotypeFile(const std::string& path, GenotypeFileRole role, const TokenList& names,
                         TokenCache& files) {
    if (auto unusable = firstUnusable({path}, files)) return *unusable;
    struct Rules {
        bool separators;
        ZeroRule rule;
        const char* odd;
        const char* zeros;
    };
    const Rules rules = [role]() -> Rules {
        switch (role) {
            case GenotypeFileRole::MaleParents:
                return {
                    true, ZeroRule::NoUndefinedAllele,
                    "Some male parental loci are represented with an odd number of digits!",
                    "Male parental loci should not contain undefined alleles i.e. represented by a string "
                    "of 0s!"};
            case GenotypeFileRole::FemaleParents:
                return {true, ZeroRule::NoUndefinedAllele,
                        "Some female parental loci are represented with an odd number of digits!",
                        "Female parental loci should not contain undefined alleles i.e. represented by a "
                        "string of 0s!"};
            case GenotypeFileRole::Sample:
                return {false, ZeroRule::BothOrNone,
                        "Some parental loci are represented with an odd number of digits!",
                        "Loci should contain totally defined alleles(no string of 0s) or totally undefined "
                        "alleles (two strings of 0s)!"};
            case GenotypeFileRole::Offspring:
                return {false, ZeroRule::BothOrNone, OffspringOddDigits, OffspringZeros};
            case GenotypeFileRole::Parents:
                break;
        }
        return {true, ZeroRule::NoUndefinedAllele,
                "Some parental loci are represented with an odd number of digits!",
                "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!"};
    }();
    const CheckedFile file{path, files.file(path).list(), &names, static_cast<int>(names.size()),
                           rules.separators};
    if (!file.digitsPass()) return inputRefusal(file.explain(rules.odd, GenotypeFault::OddDigits));
    if (!file.zerosPass(rules.rule)) return inputRefusal(file.explain(rules.zeros, faultOf(rules.rule)));
    return Status();
}

Status checkNonSexedSetupFiles(const NonSexedSetupFields& fields) {
    TokenCache files;
    return checkNonSexedSetupFiles(fields, files);
}

Status checkSexedSetupFiles(const SexedSetupFields& fields) {
    TokenCache files;
    return checkSexedSetupFiles(fields, files);
}

Status checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount) {
    TokenCache files;
    return checkSampleFileForm(form, file, locusCount, files);
}

Status checkSampleFileForm(SampleFileForm form, const std::string& file, const std::string& scratchPath) {
    TokenCache files;
    return checkSampleFileForm(form, file, countTokens(scratchPath, files), files);
}

Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                        int locusCount) {
    TokenCache files;
    return checkTwoFileForm(form, maleFile, femaleFile, locusCount, files);
}

Status checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                        const std::string& scratchPath) {
    TokenCache files;
    return checkTwoFileForm(form, maleFile, femaleFile, countTokens(scratchPath, files), files);
}

}  // namespace kivra
