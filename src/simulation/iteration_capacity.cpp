#include "simulation/iteration_capacity.h"

#include <string>

#include "model/capacities.h"
#include "model/text_writer.h"

namespace kivra {

Status checkIterationSizes(std::initializer_list<double> estimates, int pseudoOffspringCount) {
    for (double estimate : estimates)
        if (!(estimate <= MaxIndividuals))  // NaN too
            return Status::error("An estimated number of " + formatDouble(estimate) +
                                 " parents is more than the " + std::to_string(MaxIndividuals) +
                                 " records a run holds");
    if (pseudoOffspringCount > MaxIndividuals)
        return Status::error(std::to_string(pseudoOffspringCount) + " pseudo-offspring are more than the " +
                             std::to_string(MaxIndividuals) + " records a run holds");
    return {};
}

Status checkIterationRecords(long long records) {
    if (records <= MaxIndividuals) return {};
    return Status::error("An iteration would hold " + std::to_string(records) +
                         " parents and pseudo-offspring; at most " + std::to_string(MaxIndividuals) +
                         " records can be held");
}

}  // namespace kivra
