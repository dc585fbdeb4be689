#include "app/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace kivra {

ProgressCallback terminalProgress() {
    if (!::isatty(STDERR_FILENO)) return {};
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [last](const ProgressStep& step) {
        const auto now = std::chrono::steady_clock::now();
        const bool edge = step.done == 0 || step.done == step.total;
        if (!edge && now - *last < std::chrono::milliseconds(100)) return;
        *last = now;
        std::fprintf(stderr, "\r%s", progressText(step).c_str());
        if (step.done == step.total) std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    };
}

SimulationProgressCallback terminalSimulationProgress() {
    if (!::isatty(STDERR_FILENO)) return {};
    const auto start = std::chrono::steady_clock::now();
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [start, last](const SimulationProgress& p) {
        const auto now = std::chrono::steady_clock::now();
        const bool done = p.subset == p.subsetTotal && p.iteration == p.iterationTotal;
        if (!done && now - *last < std::chrono::milliseconds(200)) return;
        *last = now;
        // Fraction of all iterations finished; K can be far beyond 2^53, so in long double.
        const long double total = static_cast<long double>(p.subsetTotal) * p.iterationTotal;
        const long double finished =
            static_cast<long double>(p.subset - 1) * p.iterationTotal + static_cast<long double>(p.iteration);
        const double elapsed = std::chrono::duration<double>(now - start).count();
        std::fprintf(stderr, "\r\033[Ksubset %llu of %llu, iteration %d of %d",
                     static_cast<unsigned long long>(p.subset),
                     static_cast<unsigned long long>(p.subsetTotal), p.iteration, p.iterationTotal);
        if (finished > 0 && total > 0) {
            const long double left = elapsed * (total - finished) / finished;
            if (left < 1e7L)
                std::fprintf(stderr, ", about %.0f s left", static_cast<double>(left));
            else
                std::fprintf(stderr, ", about %.3Lg years left", left / 31557600.0L);
        }
        if (done) std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    };
}

}  // namespace kivra
