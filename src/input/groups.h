#pragma once

#include <string>
#include <vector>

namespace kivra {

// Group boundaries of a parental file: 0, the record number of every separator, the number of
// records. Group g holds records [b(g), b(g + 1)); a separator is the first record of its group.
std::vector<int> scanGroups(const std::vector<std::string>& tokens, int locusCount);
std::vector<int> scanGroups(const std::string& path, int locusCount);

}  // namespace kivra
