#include "input/locus_names.h"

#include <fstream>

#include "input/input_errors.h"
#include "input/tokens.h"

namespace kivra {

Status readLocusNames(const std::string& lociFile, ParentageData& data) {
    auto tokens = readFileTokens(lociFile);
    if (!tokens) return Status::error(cannotOpenMessage(lociFile));
    if (tokens->size() > static_cast<std::size_t>(MaxLoci))
        return Status::error(tooManyLociMessage(lociFile, static_cast<int>(tokens->size())));
    for (const auto& name : *tokens)
        if (name.size() > static_cast<std::size_t>(MaxLocusNameLength))
            return Status::error(locusNameTooLongMessage(lociFile, name));
    for (int k = 0; k < MaxLoci; ++k)
        data.locusNames[k] = k < static_cast<int>(tokens->size()) ? (*tokens)[k] : std::string();
    data.locusCount = static_cast<int>(tokens->size());
    return {};
}

void writeLociScratch(const std::string& lociFile, const std::string& scratchPath) {
    auto tokens = readFileTokens(lociFile);
    std::ofstream out(scratchPath, std::ios::binary | std::ios::trunc);
    if (!tokens) return;
    for (const auto& t : *tokens) out << t << ' ';
}

}  // namespace kivra
