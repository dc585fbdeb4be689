/*
 * Turns the user's choice of loci into the 0/1 flags in locusUsed, either once for a single run or
 * anew for each step of a cumulative sequence, and checks the choice beforehand.
 */
#include "allocation/loci_choice.h"

#include <cstdint>

namespace kivra {

void applyChoice(ParentageData& data, const LociChoice& choice) {
    if (choice.allLoci) {
        for (int l = 0; l < data.locusCount; ++l) data.locusUsed[l] = 1;
        return;
    }
    for (int k = 0; k < MaxLoci; ++k)
        if (choice.lociChecked[k]) data.locusUsed[k] = 1;
}

bool choosesSomeLocus(const LociChoice& choice, int locusCount) {
    if (choice.cumulativeSequence || (choice.allLoci && locusCount > 0)) return true;
    // Stopping at locusCount keeps a tick on a slot beyond the file's loci from counting as a
    // choice.
    for (int k = 0; k < locusCount && k < MaxLoci; ++k)
        if (choice.lociChecked[k]) return true;
    return false;
}

void sequenceStepLoci(ParentageData& data, const std::array<int, MaxLoci>& indices, int step) {
    // Each flag is written, 0 included, so a step doesn't depend on the one before. Indices {2, 1,
    // 3} at step 2 give flags 1, 1, 0, and sequenceStepOrder then lists slots 1, 0.
    for (int l = 0; l < data.locusCount; ++l)
        data.locusUsed[l] = indices[l] != 0 && indices[l] <= step ? 1 : 0;
}

std::vector<int> sequenceStepOrder(int locusCount, const std::array<int, MaxLoci>& indices, int step) {
    std::vector<int> order;
    for (int k = 1; k <= locusCount; ++k)
        for (int l = 0; l < locusCount; ++l)
            if (indices[l] == k && k <= step) order.push_back(l);
    return order;
}

std::string confirmSequence(const std::array<int, MaxLoci>& indices, int n) {
    // The 64-bit sum can't overflow on large entries. For n = 3 the indices 1, 1, 3 add up to 5
    // instead of 6 and get the sum message.
    std::int64_t sum = 0;
    bool zeroSeen = false, tooFar = false;
    for (int k = 0; k < n && k < MaxLoci; ++k) {
        sum += indices[k];
        if (indices[k] < 1) zeroSeen = true;  // a negative index would put its locus in every step
        if (indices[k] > n) tooFar = true;
    }
    if (zeroSeen) return SequenceZeroMessage;
    if (tooFar) return SequenceTooFarMessage;
    if (sum != static_cast<std::int64_t>(n) * (n + 1) / 2) return SequenceSumMessage;
    return {};
}

}  // namespace kivra
