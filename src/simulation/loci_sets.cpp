#include "simulation/loci_sets.h"

#include <algorithm>
#include <limits>

namespace kivra {

LociSetEnumeration::LociSetEnumeration(LociStrategy strategy, const LociChoice& choice, int locusCount,
                                       int startSize, const bool* stopAtNextSize)
    : strategy_(strategy),
      choice_(choice),
      locusCount_(locusCount),
      subsets_(runsSubsets(strategy)),
      stop_(stopAtNextSize),
      size_(strategy == LociStrategy::CumulativeSequence ? 0 : startSize) {}

bool LociSetEnumeration::next(LociSet& set) {
    if (strategy_ == LociStrategy::YourChoice) {
        if (ordinal_ != 0) return false;
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) set.used[l] = choice_.allLoci || choice_.lociChecked[l] ? 1 : 0;
        set.ordinal = ordinal_++;
        return true;
    }
    if (strategy_ == LociStrategy::CumulativeSequence) {
        if (size_ >= locusCount_) return false;
        ++size_;
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) {
            const int position = choice_.sequenceIndices[l];
            set.used[l] = position >= 1 && position <= size_ ? 1 : 0;
        }
        set.ordinal = ordinal_++;
        set.size = size_;
        return true;
    }
    if (size_ > locusCount_) return false;
    if (fresh_) {
        if (stop_ && *stop_) return false;
        firstSubset(mask_, size_, locusCount_);
        fresh_ = false;
        indexInSize_ = 0;
    }
    set = LociSet{};
    for (int l = 0; l < locusCount_; ++l) set.used[l] = mask_[l] == 1 ? 1 : 0;
    set.ordinal = ordinal_++;
    set.size = size_;
    ++indexInSize_;
    last_ = indexInSize_ == subsetCount(locusCount_, size_);
    if (last_) {
        ++size_;
        fresh_ = true;
    } else {
        nextSubset(mask_);
    }
    return true;
}

std::uint64_t subsetsThroughSize(int locusCount, int startSize, int size) {
    std::uint64_t sets = 0;
    for (int k = std::max(startSize, 1); k <= std::min(size, locusCount); ++k)
        sets += subsetCount(locusCount, k);
    return sets;
}

LociSetRole lociSetRole(LociStrategy strategy, const LociSet& set, int locusCount) {
    LociSetRole role;
    const bool subsets = runsSubsets(strategy);
    role.describesIterations =
        !subsets && (strategy != LociStrategy::CumulativeSequence || set.size == locusCount);
    role.allLoci = role.describesIterations || (subsets && set.size == locusCount);
    return role;
}

std::uint64_t lociSetCount(LociStrategy strategy, int locusCount, int startSize) {
    if (strategy == LociStrategy::CumulativeSequence)
        return static_cast<std::uint64_t>(std::max(locusCount, 0));
    if (runsSubsets(strategy)) return subsetsThroughSize(locusCount, startSize, locusCount);
    return 1;
}

std::uint64_t JobNumbering::jobsOf(std::uint64_t sets) const {
    if (iterations_ != 0 && sets > std::numeric_limits<std::uint64_t>::max() / iterations_)
        return std::numeric_limits<std::uint64_t>::max();
    return sets * iterations_;
}

std::uint64_t simulationJobCount(LociStrategy strategy, int locusCount, int startSize, int iterations) {
    return JobNumbering(iterations).jobsOf(lociSetCount(strategy, locusCount, startSize));
}

}  // namespace kivra
