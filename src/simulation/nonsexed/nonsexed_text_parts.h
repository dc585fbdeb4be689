#pragma once

// The pieces of text that the non-sexed result files share: labelled lines, the loci with their unit
// distances, the labels and rows of the decision tables.
#include <string>
#include <vector>

#include "model/text_writer.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"

namespace kivra::nonsexed_text {

inline constexpr const char* LastCombinationOnly = "(results for the last combination of loci only)";

// One row of a decision table: the group's label on its first row, an empty cell on the others.
struct DecisionRow {
    int allocated;  // 2, 1, 0
    int correct;
    bool firstOfGroup;
};

inline constexpr OriginClass AllClasses[] = {OriginClass::CxC, OriginClass::CxU, OriginClass::UxU};

std::string titled(const NonSexedRunFacts& facts, const std::string& title);
const char* noneIfEmpty(bool used, const std::string& value);
void labelled(TextWriter& out, const char* label, const std::string& value, int tabs = 4);
void labelled(TextWriter& out, const char* label, double value, int tabs = 4);
void writeErrorModelValues(TextWriter& out, const NonSexedSimulationSettings& s);
// "Choice of loci :" with each locus's unit-distance phrase, one locus per line; every line after a
// phrase starts with two tabs, so the block ends with a line of the two tabs alone, then an empty line.
void writeLociWithPhrases(TextWriter& out, const std::vector<UsedLocus>& loci);
void writeOutcomeHeadings(TextWriter& out);
void writeGlobalValues(TextWriter& out, const GlobalPairOutcomes& g);
// The class's five pair outcomes; the ones the class cannot have are written as 0.
void writeClassValues(TextWriter& out, OriginClass c, const PairOutcomes& v);
const char* countLabel(int k, const char* suffix0, const char* suffix1, const char* suffix2);
const char* allocatedLabel(int k);
const char* collectedLabel(int k);
const char* correctLabel(int k);
// Rows of the decision counters of each class, in counter order.
const std::vector<DecisionRow>& classRows(OriginClass c);
const std::vector<DecisionRow>& globalRows();
int firstCounter(OriginClass c);
int correctnessCounter(OriginClass c);

}  // namespace kivra::nonsexed_text
