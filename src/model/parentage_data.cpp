#include "model/parentage_data.h"

namespace kivra {

void ParentageData::replaceIndividual(int slot, std::unique_ptr<Individual> individual) {
    if (slot >= static_cast<int>(individuals.size())) individuals.resize(slot + 1);
    individuals[slot] = std::move(individual);
}

std::unique_ptr<Individual> ParentageData::reusableIndividual(int slot) {
    if (slot >= static_cast<int>(individuals.size()) || !individuals[slot])
        return std::make_unique<Individual>();
    std::unique_ptr<Individual> record = std::move(individuals[slot]);
    std::vector<GenotypeCell> genotypes = std::move(record->genotypes);
    std::string id = std::move(record->id);
    *record = Individual{};
    genotypes.clear();
    id.clear();
    record->genotypes = std::move(genotypes);
    record->id = std::move(id);
    return record;
}

void ParentageData::replaceLocusModel(int locus, std::unique_ptr<LocusModel> model) {
    locusModels[locus] = std::move(model);
}

}  // namespace kivra
