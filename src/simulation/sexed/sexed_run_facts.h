#pragma once

#include <array>

#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// The sizes, proportions and class counts of a run (or of one loci set), as the files print them.
struct SexedRunFacts {
    double sizeCM = 0, sizeCF = 0, sizeUM = 0, sizeUF = 0;
    double pm = 1, pf = 1;
    std::array<int, SexedClassCount> classCounts{};

    int produced() const { return classCounts[0] + classCounts[1] + classCounts[2] + classCounts[3]; }
};

}  // namespace kivra
