#include "simulation/sexed/sexed_mode.h"

namespace kivra {

// A worker draws every loci set of the run: the loci, the cumulative ladder and the samples of the
// run's own drawing.
Status SexedMode::prepareWorker() {
    if (Status st = prepareSexedRun(run_); !st) return st;
    ParentageData& shape = run_.shape;
    if (run_.cumulative) {
        for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 1;
        auto d = newRunTable(shape);
        AlleleCatalogue values;
        if (Status st = buildCumulativeLadder(run_, *d, values); !st) return st;
        for (int l = 0; l < shape.locusCount; ++l) shape.locusUsed[l] = 0;
    }
    return {};
}

Status SexedMode::prepareWorkerLike(const SexedMode& prepared) {
    const SexedRun& from = prepared.run_;
    shapeRunTable(from.shape, run_.shape);
    run_.facts = from.facts;
    run_.collectedMales = from.collectedMales;
    run_.collectedFemales = from.collectedFemales;
    run_.maleSample = from.maleSample;
    run_.femaleSample = from.femaleSample;
    run_.uncollectedMaleSample = from.uncollectedMaleSample;
    run_.uncollectedFemaleSample = from.uncollectedFemaleSample;
    run_.pseudoMales = from.pseudoMales;
    run_.pseudoFemales = from.pseudoFemales;
    run_.uncollectedMales = from.uncollectedMales;
    run_.uncollectedFemales = from.uncollectedFemales;
    run_.inputCatalogue = from.inputCatalogue;
    run_.poolSizes = from.poolSizes;
    run_.candidateParents = from.candidateParents;
    return {};
}

// The samples' frequencies follow the loci of the set: made when its first iteration is drawn (the
// chosen loci have theirs from the checks of the run).
void SexedMode::enterSet(const LociSet& set) {
    useLociSet(run_.shape, set, s_.strategy);
    samplesReady_ = s_.strategy == LociStrategy::YourChoice;
}

Status SexedMode::draw(const IterationPlace& place, IterationPtr& iteration) {
    if (!samplesReady_) {
        if (Status st = prepareSamples(run_); !st) return st;
        samplesReady_ = true;
    }
    auto it = std::make_unique<SexedIteration>();
    it->tables = drawnTables_;
    it->work.data = drawnTables_->take();
    it->work.iteration = place.iteration;
    it->work.scoresParents = place.role.allLoci;
    it->last = place.last;
    if (Status st = produceIteration(run_, drawWrites_, it->work); !st) return st;
    iteration = std::move(it);
    return {};
}

void SexedMode::replay(const IterationPlace&) {
    replayIteration(run_);
}

void SexedMode::allocate(ModeIteration& iteration, int) const {
    auto& it = static_cast<SexedIteration&>(iteration);
    allocateIteration(run_, it.work);
    if (it.last && s_.keepTransmission) {
        it.counts = std::make_unique<SexedCatalogues>();
        countLastIteration(*it.work.data, it.work.classEnd, it.counts->offspring, it.counts->table);
        it.catalogues = true;
    }
}

std::string SexedMode::encode(std::uint64_t job, ModeIteration& iteration) {
    auto& it = static_cast<SexedIteration&>(iteration);
    if (!it.last) it.work.generated.clear();  // the files keep the texts of a loci set's last iteration
    const int loci = run_.shape.locusCount;
    if (it.catalogues)
        return encodeSexedPayload(job, it.work, loci, &it.counts->offspring, &it.counts->table);
    return encodeSexedPayload(job, it.work, loci, nullptr, nullptr);
}

}  // namespace kivra
