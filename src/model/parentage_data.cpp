#include "model/parentage_data.h"

#include <memory>

namespace kivra {

void renewIndividual(Individual& individual) {
    std::vector<GenotypeCell> genotypes = std::move(individual.genotypes);
    std::string id = std::move(individual.id);
    // Made again in place: no new record to copy over the old one.
    std::destroy_at(&individual);
    std::construct_at(&individual);
    genotypes.clear();
    id.clear();
    individual.genotypes = std::move(genotypes);
    individual.id = std::move(id);
}

void ParentageData::replaceIndividual(int slot, std::unique_ptr<Individual> individual) {
    if (slot >= static_cast<int>(individuals.size())) individuals.resize(slot + 1);
    individuals[slot] = std::move(individual);
}

std::unique_ptr<Individual> ParentageData::reusableIndividual(int slot) {
    if (slot >= static_cast<int>(individuals.size()) || !individuals[slot])
        return std::make_unique<Individual>();
    std::unique_ptr<Individual> record = std::move(individuals[slot]);
    renewIndividual(*record);
    return record;
}

void ParentageData::replaceLocusModel(int locus, std::unique_ptr<LocusModel> model) {
    locusModels[locus] = std::move(model);
}

}  // namespace kivra
