#pragma once

#include <vector>

#include "input/tokens.h"

namespace kivra {

// Group boundaries of a parental file: 0, the record number of every separator, the number of
// records. Group g holds records [b(g), b(g + 1)); a separator is the first record of its group.
std::vector<int> scanGroups(const TokenList& tokens, int locusCount);

}  // namespace kivra
