#include "input/groups.h"

#include "input/tokens.h"

namespace kivra {

std::vector<int> scanGroups(const TokenList& tokens, int locusCount) {
    std::vector<int> bounds{0};
    int record = 0;
    std::size_t pos = 0;
    while (pos < tokens.size()) {
        if (tokens[pos][0] == '*') {
            bounds.push_back(record);
            pos += 1;
        } else {
            pos += 1 + static_cast<std::size_t>(locusCount);
        }
        ++record;
    }
    bounds.push_back(record);
    return bounds;
}

}  // namespace kivra
