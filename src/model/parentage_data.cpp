#include "model/parentage_data.h"

namespace kivra {

void ParentageData::replaceIndividual(int slot, std::unique_ptr<Individual> individual) {
    if (slot >= static_cast<int>(individuals.size())) individuals.resize(slot + 1);
    individuals[slot] = std::move(individual);
}

void ParentageData::replaceLocusModel(int locus, std::unique_ptr<LocusModel> model) {
    locusModels[locus] = std::move(model);
}

}  // namespace kivra
