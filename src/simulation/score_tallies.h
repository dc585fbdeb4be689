#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "allocation/confidence_table.h"

namespace kivra {

// Counts per score bin: how many parents were named at that score and how many of them rightly.
// The bins a run meets lie close together, so they are held in one window of counters that widens
// as needed (a look-up is an index, not a walk down a tree); bins too far from the others for the
// window are kept apart.
class ScoreTallies {
  public:
    struct Tally {
        long long named = 0;
        long long right = 0;
    };

    // The bin's counters, made (at zero) when first asked for.
    Tally& at(ScoreBin bin);

    // Every bin asked for, from the highest down: f(bin, tally).
    template <typename F>
    void forEachDescending(F&& f) const {
        auto far = far_.rbegin();
        for (; far != far_.rend() && far->first >= high(); ++far) f(far->first, far->second);
        for (std::size_t k = window_.size(); k-- > 0;)
            if (made_[k]) f(low_ + static_cast<ScoreBin>(k), window_[k]);
        for (; far != far_.rend(); ++far) f(far->first, far->second);
    }

  private:
    static constexpr ScoreBin MostWindow = ScoreBin{1} << 16;  // bins (16 bytes of counters each)

    ScoreBin high() const { return low_ + static_cast<ScoreBin>(window_.size()); }
    void widen(ScoreBin low, ScoreBin high);

    ScoreBin low_ = 0;
    std::vector<Tally> window_;      // bins [low_, high())
    std::vector<bool> made_;         // which of them were asked for
    std::map<ScoreBin, Tally> far_;  // bins outside the window
};

}  // namespace kivra
