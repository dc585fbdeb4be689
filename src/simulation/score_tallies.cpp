#include "simulation/score_tallies.h"

#include <algorithm>

namespace kivra {

ScoreTallies::Tally& ScoreTallies::at(ScoreBin bin) {
    if (window_.empty() || bin < low_ || bin >= high()) {
        const ScoreBin low = window_.empty() ? bin : std::min(low_, bin);
        const ScoreBin high = window_.empty() ? bin + 1 : std::max(this->high(), bin + 1);
        if (high - low > MostWindow) return far_[bin];  // too far from the window's bins
        widen(low, high);
    }
    const auto k = static_cast<std::size_t>(bin - low_);
    made_[k] = true;
    return window_[k];
}

// A window over [low, high) and some room on either side (at most MostWindow bins in all), with the
// counters of the present window and of the bins kept apart that it now covers.
void ScoreTallies::widen(ScoreBin low, ScoreBin high) {
    const ScoreBin room = std::max<ScoreBin>(64, (high - low) / 2);
    const ScoreBin spare = MostWindow - (high - low);
    const ScoreBin below = std::min(room, spare / 2), above = std::min(room, spare - below);
    const ScoreBin newLow = low - below, newHigh = high + above;
    std::vector<Tally> window(static_cast<std::size_t>(newHigh - newLow));
    std::vector<bool> made(window.size(), false);
    for (std::size_t k = 0; k < window_.size(); ++k) {
        const auto to = static_cast<std::size_t>(low_ - newLow) + k;
        window[to] = window_[k];
        made[to] = made_[k];
    }
    for (auto it = far_.lower_bound(newLow); it != far_.end() && it->first < newHigh;) {
        const auto to = static_cast<std::size_t>(it->first - newLow);
        window[to] = it->second;
        made[to] = true;
        it = far_.erase(it);
    }
    low_ = newLow;
    window_ = std::move(window);
    made_ = std::move(made);
}

}  // namespace kivra
