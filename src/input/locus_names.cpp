#include "input/locus_names.h"

#include "input/input_errors.h"
#include "input/tokens.h"
#include "model/result_file.h"

namespace kivra {

Status readLocusNames(const std::string& lociFile, ParentageData& data, TokenCache& files) {
    const FileTokens& read = files.file(lociFile);
    if (Status s = read.status(); !s) return s;
    const TokenList& names = read.list();
    if (names.size() > static_cast<std::size_t>(MaxLoci))
        return Status::error(tooManyLociMessage(lociFile, static_cast<int>(names.size())));
    for (const std::string_view name : names)
        if (name.size() > static_cast<std::size_t>(MaxLocusNameLength))
            return Status::error(locusNameTooLongMessage(lociFile, std::string(name)));
    for (int k = 0; k < MaxLoci; ++k)
        data.locusNames[k] = k < static_cast<int>(names.size()) ? std::string(names[k]) : std::string();
    data.locusCount = static_cast<int>(names.size());
    return {};
}

Status writeLociScratch(const std::string& lociFile, const std::string& scratchPath) {
    const FileTokens read = readFileTokens(lociFile);
    std::string text;
    for (const std::string_view t : read.list()) text.append(t).push_back(' ');
    return writeWholeFile(scratchPath, text);
}

}  // namespace kivra
