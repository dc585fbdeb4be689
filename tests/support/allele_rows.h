#pragma once

#include <vector>

#include "alleles/catalogue.h"

namespace kivra::test {

// A catalogue row holding the given sizes in its first slots, 0 in the rest.
inline AlleleRow rowOf(const std::vector<int>& sizes) {
    AlleleRow row{};
    for (std::size_t k = 0; k < sizes.size(); ++k) row[k] = sizes[k];
    return row;
}

}  // namespace kivra::test
