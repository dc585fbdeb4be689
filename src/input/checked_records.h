#pragma once

#include <memory>

#include "input/tokens.h"
#include "model/parentage_data.h"

namespace kivra {

// The records of a run's input files as its checks read them, every locus in use, with the tokens
// they were read from: work that describes the same files takes them rather than reading again.
struct CheckedRecords {
    std::shared_ptr<const ParentageData> data;
    TokenCache files;
};

}  // namespace kivra
