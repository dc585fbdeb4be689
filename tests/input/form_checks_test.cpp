#include "input/form_checks.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

// File contents of the fixtures. NoName leaves the field empty; Absent names a file that does not exist.
const char* const NoName = "<no name>";
const char* const Absent = "<absent>";

const char* const Loci = "L1\nL2\n";
const char* const Parents = "P1 152160 150158\nP2 160162 152154\n";
const char* const ParentsGrouped = "*north\nP1 152160 150158\n*south P2 160162 152154\n";
const char* const ParentsOneGroup = "*north\nP1 152160 150158\nP2 160162 152154\n";
const char* const ParentsOdd = "P1 15216 150158\nP2 160162 152154\n";
const char* const ParentsUndefined = "P1 152000 150158\nP2 160162 152154\n";
const char* const ParentsUndefinedGenotype = "P1 000000 150158\nP2 160162 152154\n";
const char* const ParentsOddAndUndefined = "P1 15216 000158\nP2 160162 152154\n";
const char* const Offspring = "O1 152160 150158\nO2 000000 160162\n";
const char* const OffspringOdd = "O1 15216 150158\n";
const char* const OffspringHalf = "O1 000160 150158\n";

const char* const ParentalOdd = "Some parental loci are represented with an odd number of digits!";
const char* const ParentalUndefined =
    "Parental loci should not contain undefined alleles i.e. represented by a string of 0s!";
const char* const MaleOdd = "Some male parental loci are represented with an odd number of digits!";
const char* const MaleUndefined =
    "Male parental loci should not contain undefined alleles i.e. represented by a string of 0s!";
const char* const FemaleOdd = "Some female parental loci are represented with an odd number of digits!";
const char* const FemaleUndefined =
    "Female parental loci should not contain undefined alleles i.e. represented by a string of 0s!";
const char* const OffspringOddMessage = "Some offspring loci are represented with an odd number of digits!";
const char* const OffspringHalfMessage =
    "Offspring loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
    "(two "
    "strings of 0s)!";
const char* const SeparatorMismatch =
    "Male and female parent files must have the same number of group separators!";
const char* const Positive = "Enter a positive number";

// Writes a fixture file named after its field and returns the text the field holds.
std::string field(const TempDir& dir, const char* name, const char* content) {
    if (content == NoName) return "";
    if (content == Absent) return dir.file(name);
    return dir.write(name, content);
}

// What a form does with a check's answer: goes on, stays open for a field to correct, or closes.
enum class Answer { Passed, Stay, Close };
Answer answerOf(const Status& check) {
    if (check) return Answer::Passed;
    return check.kind() == FailureKind::Field ? Answer::Stay : Answer::Close;
}

struct Expected {
    Answer status;
    std::string message;  // "@<file>" stands for "Cannot open file: <path of that file>"
};

// The first line of a message: the form's own text (the lines under it say where the fault is).
std::string headline(const std::string& message) {
    return message.substr(0, message.find('\n'));
}

void expectOutcome(const Status& outcome, const Expected& expected, const TempDir& dir) {
    std::string message = expected.message;
    if (!message.empty() && message[0] == '@') message = "Cannot open file: " + dir.file(message.substr(1));
    EXPECT_EQ(answerOf(outcome), expected.status);
    EXPECT_EQ(headline(outcome.message()), message);
    EXPECT_EQ(outcome.ok(), expected.status == Answer::Passed);
}

const Expected Pass{Answer::Passed, ""};
Expected stay(std::string m) {
    return {Answer::Stay, std::move(m)};
}
Expected close(std::string m) {
    return {Answer::Close, std::move(m)};
}

struct NonSexedCase {
    const char* what;
    const char* parents;
    const char* offspring;
    const char* loci;
    int tolerance;
    Expected expected;
};

TEST(NonSexedSetupChecks, MessagesInTheirOrder) {
    const NonSexedCase cases[] = {
        {"valid files", Parents, Offspring, Loci, 2, Pass},
        {"groups in the parents file", ParentsGrouped, Offspring, Loci, 2, Pass},
        {"tolerance 0", Parents, Offspring, Loci, 0, Pass},
        {"loci names over several lines", "P1 152160 150158 154156", "O1 152160 000000 154156",
         "L1\n\tL2 \r\nL3", 2, Pass},

        {"parents name first", NoName, NoName, NoName, -1, stay("Parent file name is missing!")},
        {"offspring name", Absent, NoName, NoName, -1, stay("Offspring file name is missing!")},
        {"loci name", Absent, Absent, NoName, -1, stay("Names of loci file name is missing!")},
        {"unreadable parents before negative tolerance", Absent, Absent, Absent, -1, stay("@parents")},
        {"unreadable offspring", Parents, Absent, Absent, 2, stay("@offspring")},
        {"unreadable loci", Parents, Offspring, Absent, 2, stay("@loci")},
        {"negative tolerance before file contents", ParentsOdd, OffspringOdd, Loci, -1, stay(Positive)},

        {"parents odd digits", ParentsOdd, Offspring, Loci, 2, close(ParentalOdd)},
        {"parents undefined allele", ParentsUndefined, Offspring, Loci, 2, close(ParentalUndefined)},
        {"parents undefined genotype", ParentsUndefinedGenotype, Offspring, Loci, 2,
         close(ParentalUndefined)},
        {"zero check skipped after odd digits", ParentsOddAndUndefined, Offspring, Loci, 2,
         close(ParentalOdd)},
        {"offspring odd digits", Parents, OffspringOdd, Loci, 2, close(OffspringOddMessage)},
        {"offspring odd digits wins over parents", ParentsUndefined, OffspringOdd, Loci, 2,
         close(OffspringOddMessage)},
        {"offspring odd digits wins over parents odd", ParentsOdd, OffspringOdd, Loci, 2,
         close(OffspringOddMessage)},
        {"offspring undefined allele", Parents, OffspringHalf, Loci, 2, close(OffspringHalfMessage)},
        {"offspring code overwrites parents code", ParentsOdd, OffspringHalf, Loci, 2,
         close(OffspringHalfMessage)},
        {"parents code kept when offspring pass", ParentsUndefined, Offspring, Loci, 2,
         close(ParentalUndefined)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        NonSexedSetupFields fields;
        fields.parentsFile = field(dir, "parents", c.parents);
        fields.offspringFile = field(dir, "offspring", c.offspring);
        fields.lociFile = field(dir, "loci", c.loci);
        fields.maxOffsetTolerance = c.tolerance;
        expectOutcome(checkNonSexedSetupFiles(fields), c.expected, dir);
    }
}

struct SexedCase {
    const char* what;
    const char* males;
    const char* females;
    const char* offspring;
    const char* loci;
    int tolerance;
    Expected expected;
};

TEST(SexedSetupChecks, MessagesInTheirOrder) {
    const SexedCase cases[] = {
        {"valid files", Parents, Parents, Offspring, Loci, 2, Pass},
        {"same number of groups", ParentsGrouped, ParentsGrouped, Offspring, Loci, 2, Pass},
        {"tolerance 0", Parents, Parents, Offspring, Loci, 0, Pass},

        {"male name first", NoName, NoName, NoName, NoName, -1, stay("Male parent file name is missing!")},
        {"female name", Absent, NoName, NoName, NoName, -1, stay("Female parent file name is missing!")},
        {"offspring name", Absent, Absent, NoName, NoName, -1, stay("Offspring file name is missing!")},
        {"loci name", Absent, Absent, Absent, NoName, -1, stay("Names of loci file name is missing!")},
        {"unreadable males", Absent, Absent, Absent, Absent, -1, stay("@males")},
        {"unreadable females", Parents, Absent, Absent, Absent, -1, stay("@females")},
        {"unreadable offspring", Parents, Parents, Absent, Absent, 2, stay("@offspring")},
        {"unreadable loci", Parents, Parents, Offspring, Absent, 2, stay("@loci")},
        {"negative tolerance", Parents, Parents, Offspring, Loci, -1, stay(Positive)},
        {"negative tolerance before file contents", ParentsOdd, ParentsGrouped, OffspringOdd, Loci, -1,
         stay(Positive)},

        {"separator counts differ", ParentsGrouped, ParentsOneGroup, Offspring, Loci, 2,
         close(SeparatorMismatch)},
        {"separators in one file only", Parents, ParentsOneGroup, Offspring, Loci, 2,
         close(SeparatorMismatch)},
        {"male code overwrites separator code", ParentsOdd, ParentsOneGroup, Offspring, Loci, 2,
         close(MaleOdd)},
        {"offspring code overwrites separator code", ParentsGrouped, ParentsOneGroup, OffspringHalf, Loci, 2,
         close(OffspringHalfMessage)},

        {"males odd digits", ParentsOdd, Parents, Offspring, Loci, 2, close(MaleOdd)},
        {"males undefined allele", ParentsUndefined, Parents, Offspring, Loci, 2, close(MaleUndefined)},
        {"male zero check skipped after odd digits", ParentsOddAndUndefined, Parents, Offspring, Loci, 2,
         close(MaleOdd)},
        {"females odd digits", Parents, ParentsOdd, Offspring, Loci, 2, close(FemaleOdd)},
        {"females undefined allele", Parents, ParentsUndefinedGenotype, Offspring, Loci, 2,
         close(FemaleUndefined)},
        {"female zero check skipped after odd digits", Parents, ParentsOddAndUndefined, Offspring, Loci, 2,
         close(FemaleOdd)},
        {"female code overwrites male code", ParentsOdd, ParentsUndefined, Offspring, Loci, 2,
         close(FemaleUndefined)},
        {"female odd overwrites male undefined", ParentsUndefined, ParentsOdd, Offspring, Loci, 2,
         close(FemaleOdd)},
        {"offspring odd digits wins", ParentsOdd, ParentsUndefined, OffspringOdd, Loci, 2,
         close(OffspringOddMessage)},
        {"offspring undefined allele overwrites", ParentsUndefined, ParentsOdd, OffspringHalf, Loci, 2,
         close(OffspringHalfMessage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SexedSetupFields fields;
        fields.maleParentsFile = field(dir, "males", c.males);
        fields.femaleParentsFile = field(dir, "females", c.females);
        fields.offspringFile = field(dir, "offspring", c.offspring);
        fields.lociFile = field(dir, "loci", c.loci);
        fields.maxOffsetTolerance = c.tolerance;
        expectOutcome(checkSexedSetupFiles(fields), c.expected, dir);
    }
}

TEST(SetupChecks, FileContentsAreReadAtEveryConfirmation) {
    TempDir dir;
    NonSexedSetupFields fields;
    fields.parentsFile = dir.write("parents", ParentsOdd);
    fields.offspringFile = dir.write("offspring", Offspring);
    fields.lociFile = dir.write("loci", Loci);
    EXPECT_EQ(headline(checkNonSexedSetupFiles(fields).message()), ParentalOdd);
    dir.write("parents", Parents);
    EXPECT_TRUE(checkNonSexedSetupFiles(fields).ok());
}

// The simulation file forms learn the number of loci from the scratch file.
const char* const Scratch = "L1 L2 ";
const char* const SampleZeros =
    "Loci should contain totally defined alleles(no string of 0s) or totally undefined alleles (two strings "
    "of 0s)!";

TEST(SetupChecks, TheLinesUnderAMessageNameTheFileOfThatMessage) {
    TempDir dir;
    NonSexedSetupFields fields;
    fields.parentsFile = dir.write("parents", ParentsUndefined);
    fields.offspringFile = dir.write("offspring", OffspringHalf);
    fields.lociFile = dir.write("loci", Loci);
    EXPECT_EQ(checkNonSexedSetupFiles(fields).message(),
              std::string(OffspringHalfMessage) + "\nIn file " + fields.offspringFile +
                  ", record O1, locus L1 (line 1): 000160 has one allele undefined and the other not");
    fields.offspringFile = dir.write("offspring", Offspring);
    EXPECT_EQ(checkNonSexedSetupFiles(fields).message(),
              std::string(ParentalUndefined) + "\nIn file " + fields.parentsFile +
                  ", record P1, locus L1 (line 1): 152000 has an undefined allele");
    const std::string scratch = dir.write("scratch", Scratch);
    EXPECT_EQ(
        checkTwoFileForm(TwoFileForm::ParentalSexed, dir.write("males", Parents), fields.parentsFile, scratch)
            .message(),
        std::string(FemaleUndefined) + "\nIn file " + fields.parentsFile +
            ", record P1, locus 1 (line 1): 152000 has an undefined allele");
}

TEST(SampleFileFormChecks, MessagesOfEachForm) {
    struct Form {
        SampleFileForm form;
        const char* nameMissing;
        const char* zerosMessage;
        bool undefinedGenotypeRefused;
    };
    const Form forms[] = {
        {SampleFileForm::UncollectedParentsNonSexed, "File name is missing!", SampleZeros, false},
        {SampleFileForm::PreParentalNonSexed, "File name is missing!", SampleZeros, false},
        {SampleFileForm::UncollectedMalesSexed, "File name is missing!", SampleZeros, false},
        {SampleFileForm::UncollectedFemalesSexed, "File name is missing!", SampleZeros, false},
        {SampleFileForm::ParentalNonSexed, "Parent file name is missing!", ParentalUndefined, true},
    };
    for (const auto& f : forms) {
        struct Case {
            const char* what;
            const char* file;
            Expected expected;
        };
        const Case cases[] = {
            {"valid file", Parents, Pass},
            {"name missing", NoName, stay(f.nameMissing)},
            {"unreadable file", Absent, stay("@sample")},
            {"odd digits", ParentsOdd, close(ParentalOdd)},
            {"zero check skipped after odd digits", ParentsOddAndUndefined, close(ParentalOdd)},
            {"undefined allele", ParentsUndefined, close(f.zerosMessage)},
            {"undefined genotype", ParentsUndefinedGenotype,
             f.undefinedGenotypeRefused ? close(f.zerosMessage) : Pass},
            // No separators here: a lone "*" is an identifier, and the records after it are off by one token.
            {"lone star", "A 152160 150158\n*\nB 160162 152154\n", close(ParentalOdd)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.nameMissing) + " / " + c.what + " / form " +
                         std::to_string(static_cast<int>(f.form)));
            TempDir dir;
            const auto scratch = dir.write("scratch", Scratch);
            expectOutcome(checkSampleFileForm(f.form, field(dir, "sample", c.file), scratch), c.expected,
                          dir);
        }
    }
}

TEST(SampleFileFormChecks, NumberOfLociComesFromTheScratchFile) {
    TempDir dir;
    const auto sample = dir.write("sample", "A 152160 150158 154156\nB 152160 150158 154156\n");
    const auto twoLoci = dir.write("two", "L1 L2 ");
    const auto threeLoci = dir.write("three", "L1 L2 L3 ");
    EXPECT_TRUE(checkSampleFileForm(SampleFileForm::PreParentalNonSexed, sample, threeLoci).ok());
    EXPECT_EQ(headline(checkSampleFileForm(SampleFileForm::PreParentalNonSexed, sample, twoLoci).message()),
              ParentalOdd);
}

TEST(TwoFileFormChecks, MessagesOfEachForm) {
    struct Form {
        TwoFileForm form;
        const char* maleMissing;
        const char* femaleMissing;
        const char* maleZeros;
        const char* femaleZeros;
        bool undefinedGenotypeRefused;
    };
    const Form forms[] = {
        {TwoFileForm::ParentalSexed, "Male parent file name is missing!",
         "Female parent file name is missing!", MaleUndefined, FemaleUndefined, true},
        {TwoFileForm::PreParentalSexed, "sample file name is missing!", "sample file name is missing!",
         "Male loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
         "(two "
         "strings of 0s)!",
         "Femele loci should contain totally defined alleles(no string of 0s) or totally undefined alleles "
         "(two "
         "strings of 0s)!",
         false},
    };
    const char* const FemaleParentOdd =
        "Some female parent loci are represented with an odd number of digits!";
    for (const auto& f : forms) {
        struct Case {
            const char* what;
            const char* males;
            const char* females;
            Expected expected;
        };
        const Case cases[] = {
            {"valid files", Parents, Parents, Pass},
            {"male name first", NoName, NoName, stay(f.maleMissing)},
            {"female name", Absent, NoName, stay(f.femaleMissing)},
            {"unreadable males", Absent, Absent, stay("@males")},
            {"unreadable females", Parents, Absent, stay("@females")},
            {"males odd digits", ParentsOdd, Parents, close(MaleOdd)},
            {"male zero check skipped after odd digits", ParentsOddAndUndefined, Parents, close(MaleOdd)},
            {"males undefined allele", ParentsUndefined, Parents, close(f.maleZeros)},
            {"males undefined genotype", ParentsUndefinedGenotype, Parents,
             f.undefinedGenotypeRefused ? close(f.maleZeros) : Pass},
            {"females odd digits", Parents, ParentsOdd, close(FemaleParentOdd)},
            {"female zero check skipped after odd digits", Parents, ParentsOddAndUndefined,
             close(FemaleParentOdd)},
            {"females undefined allele", Parents, ParentsUndefined, close(f.femaleZeros)},
            {"female code overwrites male code", ParentsOdd, ParentsUndefined, close(f.femaleZeros)},
            {"female odd digits win over male code", ParentsUndefined, ParentsOdd, close(FemaleParentOdd)},
            {"separators are not allowed", ParentsGrouped, Parents, close(MaleOdd)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / form " + std::to_string(static_cast<int>(f.form)));
            TempDir dir;
            const auto scratch = dir.write("scratch", Scratch);
            expectOutcome(checkTwoFileForm(f.form, field(dir, "males", c.males),
                                           field(dir, "females", c.females), scratch),
                          c.expected, dir);
        }
    }
}

}  // namespace
}  // namespace kivra
