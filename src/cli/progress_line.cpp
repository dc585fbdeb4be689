#include "cli/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace kivra::cli {

ProgressCallback terminalProgress() {
    if (!::isatty(STDERR_FILENO)) return {};
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [last](AllocationPass pass, int done, int total) {
        const auto now = std::chrono::steady_clock::now();
        const bool edge = done == 0 || done == total;
        if (!edge && now - *last < std::chrono::milliseconds(100)) return;
        *last = now;
        const char* name = pass == AllocationPass::NoError ? "No Error pass" : "Uniform Error pass";
        std::fprintf(stderr, "\r%s: offspring %d / %d", name, done, total);
        if (done == total) std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    };
}

}  // namespace kivra::cli
