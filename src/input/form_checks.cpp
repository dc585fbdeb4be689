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
std::optional<CheckOutcome> firstUnusable(const std::vector<std::string>& paths, TokenCache& files) {
    for (const auto& p : paths) {
        const FileTokens& read = files.file(p);
        if (!read.openable()) return CheckOutcome::stay(cannotOpenMessage(p));
        if (!read.read()) return CheckOutcome::close(read.status().message());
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
    CheckOutcome outcome() const { return set ? CheckOutcome::close(message) : CheckOutcome::pass(); }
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
std::optional<CheckOutcome> checkOffspring(const CheckedFile& file, Remembered& code) {
    if (!file.digitsPass())
        return CheckOutcome::close(file.explain(OffspringOddDigits, GenotypeFault::OddDigits));
    if (!file.zerosPass(ZeroRule::BothOrNone))
        code.remember(file.explain(OffspringZeros, GenotypeFault::HalfDefined));
    return std::nullopt;
}

}  // namespace

CheckOutcome checkNonSexedSetupFiles(const NonSexedSetupFields& f, TokenCache& files) {
    if (f.parentsFile.empty()) return CheckOutcome::stay("Parent file name is missing!");
    if (f.offspringFile.empty()) return CheckOutcome::stay(OffspringMissing);
    if (f.lociFile.empty()) return CheckOutcome::stay(LociMissing);
    if (auto unusable = firstUnusable({f.parentsFile, f.offspringFile, f.lociFile}, files)) return *unusable;
    if (f.maxOffsetTolerance < 0) return CheckOutcome::stay(PositiveNumberMessage);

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

CheckOutcome checkSexedSetupFiles(const SexedSetupFields& f, TokenCache& files) {
    if (f.maleParentsFile.empty()) return CheckOutcome::stay("Male parent file name is missing!");
    if (f.femaleParentsFile.empty()) return CheckOutcome::stay("Female parent file name is missing!");
    if (f.offspringFile.empty()) return CheckOutcome::stay(OffspringMissing);
    if (f.lociFile.empty()) return CheckOutcome::stay(LociMissing);
    if (auto unusable =
            firstUnusable({f.maleParentsFile, f.femaleParentsFile, f.offspringFile, f.lociFile}, files))
        return *unusable;
    if (f.maxOffsetTolerance < 0) return CheckOutcome::stay(PositiveNumberMessage);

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

CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file, int loci, TokenCache& files) {
    const bool parental = form == SampleFileForm::ParentalNonSexed;
    if (file.empty())
        return CheckOutcome::stay(parental ? "Parent file name is missing!" : "File name is missing!");
    if (auto unusable = firstUnusable({file}, files)) return *unusable;
    const CheckedFile sample{file, files.file(file).list(), nullptr, loci, false};
    if (!sample.digitsPass())
        return CheckOutcome::close(sample.explain(
            "Some parental loci are represented with an odd number of digits!", GenotypeFault::OddDigits));
    const ZeroRule rule = parental ? ZeroRule::NoUndefinedAllele : ZeroRule::BothOrNone;
    if (!sample.zerosPass(rule))
        return CheckOutcome::close(sample.explain(
            parental
                ? "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!"
                : "Loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
                  "(two strings of 0s)!",
            faultOf(rule)));
    return CheckOutcome::pass();
}

CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              int loci, TokenCache& files) {
    const bool parental = form == TwoFileForm::ParentalSexed;
    if (parental) {
        if (maleFile.empty()) return CheckOutcome::stay("Male parent file name is missing!");
        if (femaleFile.empty()) return CheckOutcome::stay("Female parent file name is missing!");
    } else if (maleFile.empty() || femaleFile.empty()) {
        return CheckOutcome::stay("sample file name is missing!");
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
        return CheckOutcome::close(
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

CheckOutcome checkGenotypeFile(const std::string& path, GenotypeFileRole role, const TokenList& names,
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
                return {true, ZeroRule::NoUndefinedAllele,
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
    if (!file.digitsPass()) return CheckOutcome::close(file.explain(rules.odd, GenotypeFault::OddDigits));
    if (!file.zerosPass(rules.rule)) return CheckOutcome::close(file.explain(rules.zeros, faultOf(rules.rule)));
    return CheckOutcome::pass();
}

CheckOutcome checkNonSexedSetupFiles(const NonSexedSetupFields& fields) {
    TokenCache files;
    return checkNonSexedSetupFiles(fields, files);
}

CheckOutcome checkSexedSetupFiles(const SexedSetupFields& fields) {
    TokenCache files;
    return checkSexedSetupFiles(fields, files);
}

CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file, int locusCount) {
    TokenCache files;
    return checkSampleFileForm(form, file, locusCount, files);
}

CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file,
                                 const std::string& scratchPath) {
    TokenCache files;
    return checkSampleFileForm(form, file, countTokens(scratchPath, files), files);
}

CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              int locusCount) {
    TokenCache files;
    return checkTwoFileForm(form, maleFile, femaleFile, locusCount, files);
}

CheckOutcome checkTwoFileForm(TwoFileForm form, const std::string& maleFile, const std::string& femaleFile,
                              const std::string& scratchPath) {
    TokenCache files;
    return checkTwoFileForm(form, maleFile, femaleFile, countTokens(scratchPath, files), files);
}

}  // namespace kivra
