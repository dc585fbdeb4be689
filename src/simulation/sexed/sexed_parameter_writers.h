#pragma once

#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/sexed/sexed_run_facts.h"

namespace kivra {

// The files that carry the parameter block of the run, each with its own lines.
enum class ParameterFile { Detailed, Summary, Sequence, SubsetsSummary };

// Parameter block of the detailed, summary and sequence files; cumulative runs say that the results
// are those of the last combination of loci.
void writeParameterBlock(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts,
                         ParameterFile file, bool cumulative);

// "Choice of loci :" with every used locus and its unit distance phrase, one per line; the detailed
// file adds an empty line after the list.
void writeUsedLociWithUnits(TextWriter& out, const ParentageData& data, bool emptyLineAfter);

// "Choice of loci :" with the names of all loci joined by " / ", then an empty line.
void writeAllLociJoined(TextWriter& out, const ParentageData& data);

// The four class counts with their texts, then two empty lines.
void writeClassDistribution(TextWriter& out, const SexedRunFacts& facts, ParameterFile file);

// Every locus of the current set, each followed by one blank.
void writeUsedLociNames(TextWriter& out, const ParentageData& data);

}  // namespace kivra
