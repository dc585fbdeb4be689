#pragma once

#include <string>

#include "input/records.h"
#include "model/parentage_data.h"
#include "model/status.h"
#include "model/text_writer.h"
#include "simulation/drawn_genotypes.h"
#include "simulation/random_source.h"

namespace kivra {

// Identifier of every generated parent.
inline constexpr const char* GeneratedIdentifier = "unnamed";

// Loads an allele-frequency sample into the table from slot 0 with the parental record rules: the
// identifier first (one starting with "*" is a one-token record with all-zero cells), then one
// genotype token per locus, split with d = tokenLength / 2 (a locus not in use gives an all-zero
// cell). Sets alleleDigits to d; parentEnd, femaleEnd, uncollectedEnd, uncollectedFemaleEnd,
// offspringEnd and individualCount end equal to the number of records read. Draws nothing.
Status loadSample(ParentageData& data, RecordSource& source, int tokenLength);

// Overwrites the counts of every row of the catalogue (counted over the sample with countCatalogue,
// sorted or not as the engine's procedure says) with cumulative frequencies:
// F[k] = float(exact running count of slots 0 ... k / defined copies of the locus) for all 100 slots,
// so that the last filled slot holds exactly 1. A locus not in use gets 0 everywhere. A used locus
// without a defined allele refuses the generation: "Sample file <path> has no allele at locus <name>".
Status cumulativeFrequencies(const ParentageData& data, AlleleCatalogue& catalogue,
                             const std::string& samplePath);

std::string sampleWithoutAlleleMessage(const std::string& samplePath, const std::string& locusName);

// Writes ceil(count) generated individuals (none when count <= 0), one line each: "unnamed", a blank,
// then per locus 0 ... locusCount - 1 its genotype token (the two drawn sizes, each zero-padded to
// d = tokenLength / 2 digits) and a blank; the line ends with CR LF.
// Draws, per individual and per locus in order, two randomFraction() - the first allele's, then the
// second's - loci not in use included (they write 2 x d zeros). An allele is the size of the first
// slot k with u <= F[k] of the cumulative rows. Nothing else is drawn.
void generateIndividuals(double count, const ParentageData& data, const AlleleCatalogue& cumulative,
                         int tokenLength, RandomSource& random, TextWriter& out);

// The draws of generateIndividuals, kept as values (no leading numbers per record).
void drawIndividuals(double count, const ParentageData& data, const AlleleCatalogue& cumulative,
                     RandomSource& random, DrawnRecords& drawn);

// The number of individuals generateIndividuals writes for count: ceil(count), 0 when count <= 0.
long long individualsFor(double count);

// Makes the draws of generateIndividuals over locusCount loci and nothing else: the random source
// ends where generating would leave it.
void replayGeneratedIndividuals(double count, int locusCount, RandomSource& random);

}  // namespace kivra
