#pragma once

#include <string>

#include "input/tokens.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

inline constexpr const char* LociScratchFileName = "SAUVLOCUSKIVRA.txt";

// Fills locusNames and locusCount from the names-of-loci file (one token per locus).
Status readLocusNames(const std::string& lociFile, ParentageData& data, TokenCache& files);

// Copies every token of the names-of-loci file, each followed by one blank, into the scratch file;
// fails with "Cannot write file: <path> (<reason>)".
Status writeLociScratch(const std::string& lociFile, const std::string& scratchPath = LociScratchFileName);

}  // namespace kivra
