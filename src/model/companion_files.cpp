#include "model/companion_files.h"

namespace kivra {

CompanionResults::CompanionResults(const std::vector<CompanionFile>& companions) {
    for (const CompanionFile& c : companions) {
        files_.push_back(std::make_unique<ResultFile>(c.path));
        files_.back()->writer().text(c.bytes);
    }
}

void CompanionResults::addTo(std::vector<ResultFile*>& files) {
    for (const auto& f : files_) files.push_back(f.get());
}

}  // namespace kivra
