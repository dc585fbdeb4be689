#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kivra {

// Work done so far on one task of a run: `done` of `total` units ("No Error pass", 3 of 12 "offspring").
struct ProgressStep {
    std::string_view task;
    std::string_view unit;
    long long done = 0;
    long long total = 0;
};

// Called as work goes on; may be called from a worker thread, never by two threads at once.
using ProgressCallback = std::function<void(const ProgressStep&)>;

// "No Error pass: offspring 3 / 12".
inline std::string progressText(const ProgressStep& step) {
    return std::string(step.task) + ": " + std::string(step.unit) + " " + std::to_string(step.done) + " / " +
           std::to_string(step.total);
}

}  // namespace kivra
