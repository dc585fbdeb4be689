#pragma once

#include <string>
#include <vector>

#include "allocation/run_settings.h"
#include "model/parentage_data.h"

namespace kivra {

// Sets locusUsed from the choice of loci: every locus with "All loci", else each ticked slot
// (unticked slots keep their value).
void applyChoice(ParentageData& data, const LociChoice& choice);

inline constexpr const char* NoLocusChosenMessage = "Please choose at least one locus.";

// False when a single run would use no locus of the file: "All loci" clear and no slot of a locus
// ticked. A cumulative sequence always chooses (a step without a locus is a row of its table).
bool choosesSomeLocus(const LociChoice& choice, int locusCount);

// Loci of step s of a cumulative sequence: locusUsed entry l is 1 when 0 < index(l) <= s.
void sequenceStepLoci(ParentageData& data, const std::array<int, MaxLoci>& sequenceIndices, int step);

// The loci of step s in sequence order (index 1, 2, ..., s; slot order within an index).
std::vector<int> sequenceStepOrder(int locusCount, const std::array<int, MaxLoci>& sequenceIndices, int step);

inline constexpr const char* SequenceZeroMessage =
    "Set of indices has to run from 1 to the total number of loci. No zero! Only integers!";
inline constexpr const char* SequenceTooFarMessage =
    "Set of indices has to run from 1 to the total number of loci. Not farther!";
inline constexpr const char* SequenceSumMessage =
    "Set of indices has to run from 1 to the total number of loci.";

// Checks the indices of the first n slots; returns the message to show, or empty when accepted.
std::string confirmSequence(const std::array<int, MaxLoci>& sequenceIndices, int sequenceLocusCount);

}  // namespace kivra
