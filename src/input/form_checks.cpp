#include "input/form_checks.h"

#include <optional>
#include <vector>

#include "input/genotype_checks.h"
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

// Parental file: pass A with separators, pass B NoUndefinedAllele only if A passed.
void checkParental(const TokenList& tokens, int loci, bool separators, Remembered& code,
                   const char* oddMessage, const char* zeroMessage) {
    if (!checkGenotypeDigits(tokens, loci, separators))
        code.remember(oddMessage);
    else if (!checkGenotypeZeros(tokens, loci, separators, ZeroRule::NoUndefinedAllele))
        code.remember(zeroMessage);
}

// Offspring file: odd digits at once; pass B BothOrNone as a remembered code.
std::optional<CheckOutcome> checkOffspring(const TokenList& tokens, int loci, Remembered& code) {
    if (!checkGenotypeDigits(tokens, loci, false)) return CheckOutcome::close(OffspringOddDigits);
    if (!checkGenotypeZeros(tokens, loci, false, ZeroRule::BothOrNone)) code.remember(OffspringZeros);
    return std::nullopt;
}

}  // namespace

CheckOutcome checkNonSexedSetupFiles(const NonSexedSetupFields& f, TokenCache& files) {
    if (f.parentsFile.empty()) return CheckOutcome::stay("Parent file name is missing!");
    if (f.offspringFile.empty()) return CheckOutcome::stay(OffspringMissing);
    if (f.lociFile.empty()) return CheckOutcome::stay(LociMissing);
    if (auto unusable = firstUnusable({f.parentsFile, f.offspringFile, f.lociFile}, files)) return *unusable;
    if (f.maxOffsetTolerance < 0) return CheckOutcome::stay(PositiveNumberMessage);

    const int loci = countTokens(f.lociFile, files);
    Remembered code;
    checkParental(files.file(f.parentsFile).list(), loci, true, code,
                  "Some parental loci are represented with an odd number of digits!",
                  "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    if (auto atOnce = checkOffspring(files.file(f.offspringFile).list(), loci, code)) return *atOnce;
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
    const int loci = countTokens(f.lociFile, files);
    checkParental(
        males, loci, true, code, "Some male parental loci are represented with an odd number of digits!",
        "Male parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    checkParental(
        females, loci, true, code, "Some female parental loci are represented with an odd number of digits!",
        "Female parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    if (auto atOnce = checkOffspring(files.file(f.offspringFile).list(), loci, code)) return *atOnce;
    return code.outcome();
}

CheckOutcome checkSampleFileForm(SampleFileForm form, const std::string& file, int loci, TokenCache& files) {
    const bool parental = form == SampleFileForm::ParentalNonSexed;
    if (file.empty())
        return CheckOutcome::stay(parental ? "Parent file name is missing!" : "File name is missing!");
    if (auto unusable = firstUnusable({file}, files)) return *unusable;
    const TokenList& tokens = files.file(file).list();
    if (!checkGenotypeDigits(tokens, loci, false))
        return CheckOutcome::close("Some parental loci are represented with an odd number of digits!");
    if (parental) {
        if (!checkGenotypeZeros(tokens, loci, false, ZeroRule::NoUndefinedAllele))
            return CheckOutcome::close(
                "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!");
    } else if (!checkGenotypeZeros(tokens, loci, false, ZeroRule::BothOrNone)) {
        return CheckOutcome::close(
            "Loci should contain totally defined alleles(no string of 0s) or totally undefined alleles (two "
            "strings of 0s)!");
    }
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
    const TokenList& males = files.file(maleFile).list();
    if (!checkGenotypeDigits(males, loci, false))
        code.remember("Some male parental loci are represented with an odd number of digits!");
    else if (!checkGenotypeZeros(males, loci, false, rule))
        code.remember(parental
                          ? "Male parental loci should not contain undefined alleles i.e. represented by a "
                            "string of 0s!"
                          : "Male loci should contain totally defined alleles(no string of 0s) or totally "
                            "undefined alleles (two strings of 0s)!");
    const TokenList& females = files.file(femaleFile).list();
    if (!checkGenotypeDigits(females, loci, false))
        return CheckOutcome::close("Some female parent loci are represented with an odd number of digits!");
    if (!checkGenotypeZeros(females, loci, false, rule))
        code.remember(parental
                          ? "Female parental loci should not contain undefined alleles i.e. represented by a "
                            "string of 0s!"
                          : "Femele loci should contain totally defined alleles(no string of 0s) or totally "
                            "undefined alleles (two strings of 0s)!");
    return code.outcome();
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
