#include "app/simulation_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

const char* const Loci = "L1\nL2\n";
const char* const Parents = "P1 152160 150158\nP2 160162 152154\n";
const char* const CannotOpen = "Cannot open file: ";

// What a form does with a check's answer: goes on, stays open for a field to correct, or closes.
enum class Answer { Passed, Stay, Close };
Answer answerOf(const Status& check) {
    if (check) return Answer::Passed;
    return check.kind() == FailureKind::Field ? Answer::Stay : Answer::Close;
}

struct Expected {
    Answer status;
    std::string message;  // an "@" stands for the path of the fixture file named after it
};

const Expected Pass{Answer::Passed, ""};
Expected stay(std::string m) {
    return {Answer::Stay, std::move(m)};
}
Expected close(std::string m) {
    return {Answer::Close, std::move(m)};
}

void expectOutcome(const Status& outcome, const Expected& expected, const TempDir& dir) {
    std::string message = expected.message;
    for (auto at = message.find('@'); at != std::string::npos; at = message.find('@', at + 1)) {
        const auto end = message.find_first_of(":, ", at);
        const std::string name = message.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        message.replace(at, name.size() + 1, dir.file(name));
    }
    EXPECT_EQ(answerOf(outcome), expected.status);
    EXPECT_EQ(outcome.message(), message);
}

std::string lociNames(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "L" + std::to_string(k) + "\n";
    return text;
}

TEST(SimulationFirstForms, ChecksInOrder) {
    struct Case {
        const char* what;
        std::function<void(NonSexedFirstForm&, SexedFirstForm&)> change;
        Expected nonSexed;
        Expected sexed;
    };
    const Case cases[] = {
        {"defaults with a loci file", [](auto&, auto&) {}, Pass, Pass},
        {"no loci file name and too many iterations",
         [](auto& n, auto& s) {
             n.lociFile = s.lociFile = "";
             n.iterations = s.iterations = 1001;
         },
         stay(LociFileMissingMessage), stay(SexedTooManyIterationsMessage)},
        {"999 iterations", [](auto& n, auto& s) { n.iterations = s.iterations = 999; }, Pass, Pass},
        {"1000 iterations", [](auto& n, auto& s) { n.iterations = s.iterations = 1000; },
         stay(NonSexedTooManyIterationsMessage), Pass},
        {"no iteration", [](auto& n, auto& s) { n.iterations = s.iterations = 0; },
         stay(TooFewIterationsMessage), stay(TooFewIterationsMessage)},
        {"loci file absent", [](auto& n, auto& s) { n.lociFile = s.lociFile = "absent"; },
         stay(std::string(CannotOpen) + "@absent"), stay(std::string(CannotOpen) + "@absent")},
        {"empty loci file", [](auto& n, auto& s) { n.lociFile = s.lociFile = "empty"; },
         close("No locus names in file @empty: the names of loci file must name at least one locus"),
         close("No locus names in file @empty: the names of loci file must name at least one locus")},
        {"51 loci", [](auto& n, auto& s) { n.lociFile = s.lociFile = "many"; },
         close("Too many loci in file @many: 51 names, at most 50 loci are allowed"),
         close("Too many loci in file @many: 51 names, at most 50 loci are allowed")},
        {"negative uncollected estimate", [](auto& n, auto& s) { n.uncollected = s.uncollectedFemales = -1; },
         stay(NegativeEstimateMessage), stay(NegativeEstimateMessage)},
        {"negative collected estimate, pre-parental",
         [](auto& n, auto& s) { n.pseudoCollected = s.collectedMales = -0.5; }, stay(NegativeEstimateMessage),
         stay(NegativeEstimateMessage)},
        {"negative collected estimate, parental: not in use",
         [](auto& n, auto& s) {
             n.pseudoCollected = s.collectedFemales = -3;
             n.parental = s.parental = true;
         },
         Pass, Pass},
        {"an estimate beyond the records of a run",
         [](auto& n, auto& s) { n.uncollected = s.uncollectedMales = 50001; }, stay(TooLargeEstimateMessage),
         stay(TooLargeEstimateMessage)},
        {"a collected estimate of 1e300, pre-parental",
         [](auto& n, auto& s) { n.pseudoCollected = s.collectedFemales = 1e300; },
         stay(TooLargeEstimateMessage), stay(TooLargeEstimateMessage)},
        {"as many parents as records", [](auto& n, auto& s) { n.uncollected = s.uncollectedFemales = 50000; },
         Pass, Pass},
        {"the iterations are checked before the loci file",
         [](auto& n, auto& s) {
             n.lociFile = s.lociFile = "absent";
             n.iterations = s.iterations = 5000;
         },
         stay(NonSexedTooManyIterationsMessage), stay(SexedTooManyIterationsMessage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("empty", "");
        dir.write("many", lociNames(51));
        NonSexedFirstForm n;
        SexedFirstForm s;
        n.lociFile = s.lociFile = "loci";
        c.change(n, s);
        for (std::string* file : {&n.lociFile, &s.lociFile})
            if (!file->empty())
                *file = file->compare("loci") == 0 ? dir.write("loci", Loci) : dir.file(*file);
        expectOutcome(checkNonSexedFirstForm(n), c.nonSexed, dir);
        expectOutcome(checkSexedFirstForm(s), c.sexed, dir);
    }
}

// After the form's check table, the records as the loader reads them.
TEST(SimulationFileForms, RecordsAreReadAsTheLoaderReadsThem) {
    const std::function<Status(const std::string&, const std::string&)> forms[] = {
        [](const std::string& f, const std::string&) { return checkNonSexedParentalForm(f, 2); },
        [](const std::string& f, const std::string&) { return checkNonSexedPreParentalForm(f, 2); },
        [](const std::string& f, const std::string&) { return checkNonSexedUncollectedForm(f, 2); },
        [](const std::string& f, const std::string&) { return checkUncollectedMalesForm(f, 2); },
        [](const std::string& f, const std::string&) { return checkUncollectedFemalesForm(f, 2); },
        [](const std::string& f, const std::string& other) { return checkSexedParentalForm(f, other, 2); },
        [](const std::string& f, const std::string& other) { return checkSexedPreParentalForm(f, other, 2); },
        [](const std::string& f, const std::string& other) { return checkSexedParentalForm(other, f, 2); },
        [](const std::string& f, const std::string& other) { return checkSexedPreParentalForm(other, f, 2); },
    };
    struct Case {
        const char* what;
        const char* file;
        Expected expected;
    };
    const Case cases[] = {
        {"valid", Parents, Pass},
        {"identifier of 16 characters", "ABCDEFGHIJKLMNOP 152160 150158\n",
         close("Identifier too long in file @file: ABCDEFGHIJKLMNOP (at most 15 bytes)")},
        {"identifier of 14 letters in 16 bytes", "\xC3\x89lev\xC3\xA9-Saumon01 152160 150158\n",
         close("Identifier too long in file @file: \xC3\x89lev\xC3\xA9-Saumon01 (16 bytes, at most 15; a "
               "letter "
               "with an accent takes 2 bytes or more)")},
        {"letters in a genotype", "P1 15a160 150158\n",
         close(
             "Invalid genotype in file @file, record P1: 15a160 (a genotype is written with digits only, at "
             "most 9)")},
        {"a last record without its genotypes", "P1 152160 150158 P2\n",
         close("Incomplete record in file @file: P2")},
        // The checks count "*X" as an identifier; the loader reads it as a record of its own.
        {"identifier starting with a star", "*X 152160 150158\nP2 160162 152154\n",
         close(
             "Invalid genotype in file @file, record 152160: P2 (a genotype is written with digits only, at "
             "most 9)")},
        // In a file of one record a line, the line that put the records off.
        {"a genotype too many on a line", "P1 152160 150158\nP2 152160 150158 150160\nP3 152160 150158\n",
         close(
             "Invalid genotype in file @file, record 150160: P3 (a genotype is written with digits only, at "
             "most 9)\nIn file @file, record P2 (line 2): 3 genotypes for 2 loci on its line")},
        {"a genotype too many on the last line", "P1 152160 150158\nP2 152160 150158 150160\n",
         close(
             "Incomplete record in file @file: 150160\nIn file @file, record P2 (line 2): 3 genotypes for 2 "
             "loci on its line")},
    };
    for (std::size_t form = 0; form < std::size(forms); ++form)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / form " + std::to_string(form));
            TempDir dir;
            const std::string other = dir.write("other", Parents);
            expectOutcome(forms[form](dir.write("file", c.file), other), c.expected, dir);
        }
}

// A collected parents file without a parent would let the run draw every pair from the uncollected
// parents; a sample file is a matter for the drawing.
TEST(SimulationFileForms, AParentsFileMustHoldAParent) {
    TempDir dir;
    const std::string parents = dir.write("parents", Parents);
    for (const char* content : {"", "\n\n"}) {
        SCOPED_TRACE(content);
        const std::string none = dir.write("none", content);
        expectOutcome(checkNonSexedParentalForm(none, 2), close("@none holds no parent"), dir);
        expectOutcome(checkSexedParentalForm(none, parents, 2), close("@none holds no parent"), dir);
        expectOutcome(checkSexedParentalForm(parents, none, 2), close("@none holds no parent"), dir);
    }
    EXPECT_TRUE(checkNonSexedParentalForm(dir.write("one", "P1 152160 150158\n"), 2).ok());
    EXPECT_TRUE(checkSexedParentalForm(parents, parents, 2).ok());
}

TEST(SimulationFileForms, TheFormTableComesFirst) {
    TempDir dir;
    const std::string odd = dir.write("odd", "P1 15216 150158\nABCDEFGHIJKLMNOP 160162 152154\n");
    const auto headline = [](const std::string& m) { return m.substr(0, m.find('\n')); };
    EXPECT_EQ(headline(checkNonSexedParentalForm(odd, 2).message()),
              "Some parental loci are represented with an odd number of digits!");
    EXPECT_EQ(checkSexedParentalForm("", odd, 2).message(), "Male parent file name is missing!");
    const std::string good = dir.write("good", Parents);
    EXPECT_EQ(headline(checkSexedPreParentalForm(good, odd, 2).message()),
              "Some female parent loci are represented with an odd number of digits!");
}

TEST(SimulationParentTotals, SomeParentToDrawFrom) {
    TempDir dir;
    const std::string parents = dir.write("parents", Parents);
    const std::string empty = dir.write("empty", "");
    struct NonSexedCase {
        bool parental;
        double pseudoCollected, uncollected;
        const std::string& file;
        bool passes;
    };
    const NonSexedCase nonSexed[] = {
        {true, 0, 0, parents, true},   {true, 0, 0, empty, false},   {true, 0, 2.5, empty, true},
        {false, 0, 0, parents, false}, {false, 0.5, 0, empty, true}, {false, 0, 1, empty, true},
    };
    for (const auto& c : nonSexed) {
        SCOPED_TRACE(std::to_string(c.parental) + " " + std::to_string(c.pseudoCollected) + " " +
                     std::to_string(c.uncollected) + " " + c.file);
        NonSexedFirstForm f;
        f.parental = c.parental;
        f.pseudoCollected = c.pseudoCollected;
        f.uncollected = c.uncollected;
        const Status outcome = checkNonSexedParentTotals(f, c.file, 2);
        EXPECT_EQ(outcome.ok(), c.passes);
        if (!c.passes) expectOutcome(outcome, stay(NoParentMessage), dir);
    }
    struct SexedCase {
        bool parental;
        double cm, um, cf, uf;
        const std::string& males;
        const std::string& females;
        bool passes;
    };
    const SexedCase sexed[] = {
        {true, 0, 0, 0, 0, parents, parents, true},   {true, 0, 0, 0, 0, empty, parents, false},
        {true, 0, 0, 0, 1, parents, empty, true},     {true, 0, 0, 0, 0, parents, empty, false},
        {false, 2, 0, 0, 3, empty, empty, true},      {false, 0, 0, 3, 3, parents, parents, false},
        {false, 1, 1, 0, 0, parents, parents, false},
    };
    for (const auto& c : sexed) {
        SCOPED_TRACE(std::to_string(c.parental) + " " + std::to_string(c.cm) + " " + std::to_string(c.um) +
                     " " + std::to_string(c.cf) + " " + std::to_string(c.uf) + " " + c.males + " " +
                     c.females);
        SexedFirstForm f;
        f.parental = c.parental;
        f.collectedMales = c.cm;
        f.uncollectedMales = c.um;
        f.collectedFemales = c.cf;
        f.uncollectedFemales = c.uf;
        EXPECT_EQ(checkSexedParentTotals(f, c.males, c.females, 2).ok(), c.passes);
    }
}

TEST(SimulationPseudoOffspringForm, AtLeastOnePseudoOffspringThenTheErrorModel) {
    const ErrorModelEntry exact{0, 0, 1, 0, 0};
    for (bool sexed : {false, true}) {
        EXPECT_EQ(checkPseudoOffspringForm(0, exact, sexed).message(), TooFewPseudoOffspringMessage);
        EXPECT_EQ(answerOf(checkPseudoOffspringForm(-4, exact, sexed)), Answer::Stay);
        EXPECT_TRUE(checkPseudoOffspringForm(1, exact, sexed).ok());
        EXPECT_TRUE(checkPseudoOffspringForm(50000, exact, sexed).ok());
        EXPECT_EQ(checkPseudoOffspringForm(50001, exact, sexed).message(), TooManyPseudoOffspringMessage);
        EXPECT_EQ(answerOf(checkPseudoOffspringForm(50001, exact, sexed)), Answer::Stay);
        // Then the error model, with the sum message of the mode.
        EXPECT_EQ(checkPseudoOffspringForm(0, {0, 0, 0.5, 0, 0}, sexed).message(),
                  TooFewPseudoOffspringMessage);
        EXPECT_EQ(checkPseudoOffspringForm(3, {0, 0, 0.5, 0, 0}, sexed).message(),
                  "Focal allele must be between 0.9 and 1.0");
        const Status sum = checkPseudoOffspringForm(3, {0.1, 0, 0.95, 0, 0}, sexed);
        EXPECT_EQ(answerOf(sum), Answer::Stay);
        EXPECT_EQ(sum.message(),
                  sexed ? "Sum of probabilities must be 1 !" : "Sum of probabilities must be 1");
        EXPECT_TRUE(checkPseudoOffspringForm(3, {0.002, 0.008, 0.98, 0.008, 0.002}, sexed).ok());
    }
}

TEST(GenotypeRecords, CountedAsTheLoaderReadsThem) {
    TempDir dir;
    EXPECT_EQ(countGenotypeRecords(dir.write("a", Parents), 2), 2);
    EXPECT_EQ(countGenotypeRecords(dir.write("b", "*north P1 152160 150158\n"), 2), 2);
    EXPECT_EQ(countGenotypeRecords(dir.file("absent"), 2), 0);
    EXPECT_EQ(countGenotypeRecords(dir.write("c", "P1 152160"), 2), 0);
}

}  // namespace
}  // namespace kivra
