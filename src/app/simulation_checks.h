#pragma once

#include <string>

#include "input/form_checks.h"

namespace kivra {

// The checks of the forms that set up a simulation, one function per form. Each returns Passed, or the
// message to show with what the form does next: Stay (the form stays open for correction) or Close
// (a file-content error: a first form ends the mode, a file form hides itself). They read the files
// they name again at every call and write nothing.
//
// Both the desktop chains and `kivra-cli simulate` run them in chain order, each only once the ones
// before it have passed:
//
//   non-sexed                                   sexed
//   checkNonSexedFirstForm                      checkSexedFirstForm
//   checkNonSexedParentalForm (parental)        checkSexedParentalForm (parental)
//     or checkNonSexedPreParentalForm             or checkSexedPreParentalForm
//   checkNonSexedUncollectedForm (nU != 0)      checkUncollectedMalesForm (its estimate != 0)
//                                               checkUncollectedFemalesForm (its estimate != 0)
//   checkNonSexedParentTotals                   checkSexedParentTotals
//   checkPseudoOffspringForm(..., false)        checkPseudoOffspringForm(..., true)
//   then the strategy form's checks
//
// The file forms take the number of loci of the run: the desktop counts the tokens of the loci scratch
// file ("SAUVLOCUSKIVRA.txt"), the command line the names of the loci file.

inline constexpr const char* LociFileMissingMessage = "Names of loci file name is missing!";
inline constexpr const char* NonSexedTooManyIterationsMessage =
    "Number of iterations must be inferior to 1000";
inline constexpr const char* SexedTooManyIterationsMessage = "1000 iterations maximum!";
inline constexpr const char* TooFewIterationsMessage = "Number of iterations must be at least 1";
inline constexpr const char* NegativeEstimateMessage = "Estimated numbers of parents must not be negative";
inline constexpr const char* NoParentMessage = "The estimated numbers of parents give no parent";
inline constexpr const char* TooFewPseudoOffspringMessage = "Number of pseudo-offspring must be at least 1";
inline constexpr const char* TooLargeEstimateMessage =
    "Estimated numbers of parents must be at most 50000, the records a run holds";
inline constexpr const char* TooManyPseudoOffspringMessage =
    "Number of pseudo-offspring must be at most 50000, the records a run holds";

// A collected parents file (males, females) without a parent record.
std::string noParentInFileMessage(const std::string& path);

// Fields of the non-sexed first form ("SIMULATIONS: NON-SEXED").
struct NonSexedFirstForm {
    bool parental = false;       // the parental choice is ticked; otherwise pre-parental
    double pseudoCollected = 0;  // nPC, used in the pre-parental procedure
    double uncollected = 0;      // nU
    std::string lociFile;
    int iterations = 1;
};

// Fields of the sexed first form ("SIMULATIONS : SEXED").
struct SexedFirstForm {
    bool parental = false;
    double collectedMales = 0;  // the two collected estimates are used in the pre-parental procedure
    double uncollectedMales = 0;
    double collectedFemales = 0;
    double uncollectedFemales = 0;
    std::string lociFile;
    int iterations = 1;
};

// Name of the loci file, iterations (1 to 999), the loci file readable and within the capacities
// (1 to 50 names of at most 14 bytes), the estimates in use not negative and within the records a run
// holds (MaxIndividuals).
Status checkNonSexedFirstForm(const NonSexedFirstForm& form);
// Iterations (1 to 1000) first, then as the non-sexed form.
Status checkSexedFirstForm(const SexedFirstForm& form);

// File forms: the check table of the form (name missing, file not readable, odd digits, zeros), then
// the records as the loader reads them (identifiers, genotype tokens, incomplete records). A parents
// file of the parental forms must hold a parent (noParentInFileMessage).
Status checkNonSexedParentalForm(const std::string& parentsFile, int locusCount);
Status checkNonSexedPreParentalForm(const std::string& sampleFile, int locusCount);
Status checkNonSexedUncollectedForm(const std::string& sampleFile, int locusCount);
Status checkSexedParentalForm(const std::string& malesFile, const std::string& femalesFile, int locusCount);
Status checkSexedPreParentalForm(const std::string& maleSampleFile, const std::string& femaleSampleFile,
                                 int locusCount);
Status checkUncollectedMalesForm(const std::string& sampleFile, int locusCount);
Status checkUncollectedFemalesForm(const std::string& sampleFile, int locusCount);

// Once the parents are known (the desktop: on confirming the form that leads to the pseudo-offspring
// form): the sizes must give at least one parent to draw from. Non-sexed: T = nC + nU, where nC is the
// number of records of the collected parents file (parental) or nPC (pre-parental). Sexed: the
// collected (records of the parents files, or the estimates) plus uncollected males, and the same for
// the females. The parents files are read only in the parental procedure. Stays.
Status checkNonSexedParentTotals(const NonSexedFirstForm& form, const std::string& parentsFile,
                                 int locusCount);
Status checkSexedParentTotals(const SexedFirstForm& form, const std::string& malesFile,
                              const std::string& femalesFile, int locusCount);

// The five probabilities of the error model, left to right as on the form.
struct ErrorModelEntry {
    double pMinus2 = 0, pMinus1 = 0, pFocal = 0, pPlus1 = 0, pPlus2 = 0;
};

// Pseudo-offspring form: 1 to MaxIndividuals pseudo-offspring, then the error model (the sexed form has its
// own sum message).
Status checkPseudoOffspringForm(int pseudoOffspringCount, const ErrorModelEntry& errorModel, bool sexed);

// Number of records of a genotype file as the loader reads them (a token starting with "*" is a
// record of its own); 0 when the file cannot be read or is not well formed.
int countGenotypeRecords(const std::string& path, int locusCount);

}  // namespace kivra
