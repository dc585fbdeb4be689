#pragma once

#include <cstdint>

#include "allocation/loci_choice.h"
#include "simulation/loci_subsets.h"
#include "simulation/nonsexed/nonsexed_drawing.h"

namespace kivra {

// The loci sets of a run in order, with the size boundaries the minimal subsets stop at.
class LociSetSource {
  public:
    virtual ~LociSetSource() = default;
    // The next set, or false at the end.
    virtual bool next(LociSet& set) = 0;
    // Whether the set returned by the next call starts a new size (the run must wait for the
    // results of the sizes before it).
    virtual bool sizeBoundaryAhead() const { return false; }
    virtual bool lastOfSize(const LociSet&) const { return true; }
};

class SingleSet : public LociSetSource {
  public:
    explicit SingleSet(const LociSet& set) : set_(set) {}
    bool next(LociSet& set) override {
        if (done_) return false;
        set = set_;
        done_ = true;
        return true;
    }

  private:
    LociSet set_;
    bool done_ = false;
};

class SequenceSteps : public LociSetSource {
  public:
    SequenceSteps(const LociChoice& choice, int locusCount) : choice_(choice), locusCount_(locusCount) {}
    bool next(LociSet& set) override {
        if (step_ >= locusCount_) return false;
        ++step_;
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) {
            const int position = choice_.sequenceIndices[l];
            set.used[l] = position >= 1 && position <= step_ ? 1 : 0;
        }
        set.ordinal = static_cast<std::uint64_t>(step_ - 1);
        set.size = step_;
        return true;
    }

  private:
    const LociChoice& choice_;
    int locusCount_;
    int step_ = 0;
};

class Subsets : public LociSetSource {
  public:
    Subsets(int startSize, int locusCount, const bool& stop)
        : size_(startSize), locusCount_(locusCount), stop_(stop) {}
    bool next(LociSet& set) override {
        if (size_ > locusCount_) return false;
        if (fresh_) {
            if (stop_) return false;
            firstSubset(mask_, size_, locusCount_);
            fresh_ = false;
            index_ = 0;
        } else if (!nextSubset(mask_)) {
            ++size_;
            fresh_ = true;
            return next(set);
        }
        set = LociSet{};
        for (int l = 0; l < locusCount_; ++l) set.used[l] = mask_[l] == 1 ? 1 : 0;
        set.ordinal = ordinal_++;
        set.size = size_;
        ++index_;
        last_ = index_ == subsetCount(locusCount_, size_);
        if (last_) {
            ++size_;
            fresh_ = true;
        }
        return true;
    }
    bool sizeBoundaryAhead() const override { return fresh_; }
    bool lastOfSize(const LociSet&) const override { return last_; }

  private:
    int size_;
    int locusCount_;
    const bool& stop_;
    LocusMask mask_{};
    bool fresh_ = true;
    bool last_ = false;
    std::uint64_t index_ = 0;
    std::uint64_t ordinal_ = 0;
};

}  // namespace kivra
