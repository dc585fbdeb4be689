#pragma once

#include <cstdint>

#include "input/records.h"
#include "model/parentage_data.h"
#include "model/status.h"
#include "model/text_writer.h"
#include "simulation/drawn_genotypes.h"
#include "simulation/random_source.h"

namespace kivra {

// Pseudo-offspring production over the parents of an iteration. Before producing, the engine has
// loaded the pools - (pseudo)collected parents in [0, parentEnd), uncollected parents in
// [femaleEnd, uncollectedEnd) - written every record's positions on the allele ladder
// (assignPositions over data.alleleLadder) and built the production matrices over the ladder
// (buildLocusModels with the user's "Non Uniform Error" model).
//
// One line per pseudo-offspring: the first parent's slot left-justified in 3 characters and a blank,
// the second parent's the same way (a slot of four or more digits is written whole), then per locus
// 0 ... locusCount - 1 the allele transmitted by the first parent and the one transmitted by the
// second, each zero-padded to d = tokenLength / 2 digits, and a blank; the line ends with CR LF.

// The transmission part of one pseudo-offspring of known parents (the line above). Draws, per locus
// in order (loci not in use included): randomBit for the first parent (0: its index1, 1: its index2),
// randomBit for the second, then drawObservedAllele for the first parent's allele and for the
// second's - four draws per locus. A locus not in use writes 2 x d zeros.
void writePseudoOffspring(int parent1, int parent2, const ParentageData& data, int tokenLength,
                          RandomSource& random, TextWriter& out);

// count lines of a class (none when count <= 0). The parents of each line are drawn first, then
// writePseudoOffspring:
//  C X C: a = randomIndex(nC), b = randomIndex(nC), both drawn again while a = b;
//  C X U: a = randomIndex(nC), b = femaleEnd + randomIndex(nU) (the ranges never meet);
//  U X U: a = femaleEnd + randomIndex(nU), b = femaleEnd + randomIndex(nU), both drawn again while
//         a = b;
// with nC = parentEnd and nU = uncollectedEnd - femaleEnd. A pool that cannot serve its class (see
// checkNonSexedPools) writes and draws nothing.
void produceCxC(int count, const ParentageData& data, int tokenLength, RandomSource& random, TextWriter& out);
void produceCxU(int count, const ParentageData& data, int tokenLength, RandomSource& random, TextWriter& out);
void produceUxU(int count, const ParentageData& data, int tokenLength, RandomSource& random, TextWriter& out);

// The same draws kept as values, appended to drawn (started with two leading numbers per record: the
// parents' slots).
void drawPseudoOffspring(int parent1, int parent2, const ParentageData& data, RandomSource& random,
                         DrawnRecords& drawn);
void produceCxC(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn);
void produceCxU(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn);
void produceUxU(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn);

// The draws of writePseudoOffspring over locusCount loci and nothing else, and their number.
void replayPseudoOffspring(int locusCount, RandomSource& random);
std::uint64_t pseudoOffspringDraws(int locusCount);

// The draws of produceCxC, produceCxU or produceUxU over pools of `collected` and `uncollected`
// parents, and nothing else: the random source ends where producing the class would leave it.
enum class OriginDraw { TwoCollected, CollectedUncollected, TwoUncollected };
void replayNonSexedClass(OriginDraw draw, int count, int collected, int uncollected, int locusCount,
                         RandomSource& random);

// Before the first iteration: every class with a count above 0 must find its parents - C X C two
// collected, C X U one collected and one uncollected, U X U two uncollected; the message names the
// class and the pool sizes. Draws nothing.
Status checkNonSexedPools(int collected, int uncollected, int countCxC, int countCxU, int countUxU);

// Appends the pseudo-offspring of a text written as above to the table from slot individualCount
// on: per record the two slot numbers (into trueParent1, trueParent2; each must be a slot already
// loaded), then one genotype token per locus split with d = tokenLength / 2 (a locus not in use gives
// an all-zero cell). individualCount and offspringEnd end after the last record read. Fails, naming
// the text and the record, on a slot number or token that is not well formed, an incomplete last
// record, or more than MaxIndividuals records in all.
Status readPseudoOffspring(ParentageData& data, RecordSource& source, int tokenLength);

}  // namespace kivra
