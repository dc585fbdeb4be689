#include "model/companion_files.h"

#include "model/parallel_tasks.h"

namespace kivra {

Status companionsReady(const std::vector<CompanionFile>& companions) {
    for (const CompanionFile& c : companions) {
        if (!c.pending.valid()) continue;
        const Result<std::string>& made = c.pending.get();
        // As when the memory runs out anywhere in the run.
        if (!made && isOutOfMemory(Status(made.failure())))
            return Status::error(NotEnoughMemoryToRunMessage, FailureKind::Memory);
    }
    return {};
}

CompanionResults::CompanionResults(const std::vector<CompanionFile>& companions) {
    for (const CompanionFile& c : companions) {
        const std::string* bytes = &c.bytes;
        if (c.pending.valid()) {
            const Result<std::string>& made = c.pending.get();
            if (!made) continue;
            bytes = &made.value();
        }
        files_.push_back(std::make_unique<ResultFile>(c.path));
        files_.back()->writer().text(*bytes);
    }
}

void CompanionResults::addTo(std::vector<ResultFile*>& files) {
    for (const auto& f : files_) files.push_back(f.get());
}

}  // namespace kivra
