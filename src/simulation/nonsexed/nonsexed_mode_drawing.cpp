#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "simulation/loci_sets.h"
#include "simulation/nonsexed/nonsexed_iteration_payload.h"
#include "simulation/nonsexed/nonsexed_mode.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"

namespace kivra::nonsexed {

Status NonSexedMode::draw(const IterationPlace& place, IterationPtr& iteration) {
    auto it = std::make_unique<NonSexedIteration>();
    it->tables = drawing_->tables();
    IterationJob& job = it->job;
    job.firstOfSet = place.first;
    job.lastOfSet = place.last;
    job.printMatrices = job.firstOfSet && s_.keepMatrices;
    job.scoresParents = place.role.allLoci;
    if (Status st = drawing_->draw(place.set, place.iteration, runsSubsets(s_.strategy), job); !st) return st;
    iteration = std::move(it);
    return {};
}

void NonSexedMode::replay(const IterationPlace&) {
    drawing_->replay(runsSubsets(s_.strategy));
}

void NonSexedMode::allocate(ModeIteration& iteration, int threads) const {
    auto& it = static_cast<NonSexedIteration&>(iteration);
    it.result = allocateIteration(it.job, s_.maxOffsetTolerance, 2 * digits_, s_.writeServiceFile, threads);
}

std::string NonSexedMode::encode(std::uint64_t job, ModeIteration& iteration) {
    auto& it = static_cast<NonSexedIteration&>(iteration);
    return encodeIterationPayload(job, it.job, it.result, s_.keepMatrices);
}

Status NonSexedMode::decode(std::string_view payload, std::uint64_t number, const IterationPlace& place,
                            IterationPtr& iteration) {
    auto it = std::make_unique<NonSexedIteration>();
    IterationJob& job = it->job;
    job.lociSet = place.set.ordinal;
    job.iteration = place.iteration;
    job.firstOfSet = place.first;
    job.lastOfSet = place.last;
    job.printMatrices = job.firstOfSet && s_.keepMatrices;
    job.counts = facts_.counts;
    if (job.firstOfSet || job.lastOfSet) job.table = lociTable(place.set);
    if (Status st = decodeIterationPayload(payload, number, job, it->result); !st) return st;
    iteration = std::move(it);
    return {};
}

// A worker draws every loci set of the run, from the inputs and the ladder of the run's own drawing.
Status NonSexedMode::prepareWorker() {
    if (Status st = checkLoci(); !st) return st;
    if (Status st = derive(); !st) return st;
    drawing_ = std::make_unique<NonSexedDrawing>(s_, digits_, facts_.counts, facts_.collectedCount);
    if (runsSubsets(s_.strategy)) {
        LociSet all;
        for (int l = 0; l < locusCount_; ++l) all.used[l] = 1;
        return drawing_->prepare(all);
    }
    auto table = std::make_unique<ParentageData>();
    return prepareFixedLadder(setupLoci(), *table);
}

Status NonSexedMode::prepareWorkerLike(const NonSexedMode& prepared) {
    if (!prepared.drawing_) return prepareWorker();
    locusCount_ = prepared.locusCount_;
    digits_ = prepared.digits_;
    facts_ = prepared.facts_;
    facts_.settings = &s_;
    candidateParents_ = prepared.candidateParents_;
    std::copy(std::begin(prepared.keep_), std::end(prepared.keep_), std::begin(keep_));
    inputCatalogue_ = prepared.inputCatalogue_;
    ladder_ = prepared.ladder_;
    drawing_ = std::make_unique<NonSexedDrawing>(s_, *prepared.drawing_);
    return {};
}

// The loci of a set joined by "+": in locus order, or in sequence order for a sequence step.
std::string NonSexedMode::setLociNames(const LociSet& set) const {
    if (s_.strategy != LociStrategy::CumulativeSequence)
        return joinedLoci(s_.locusNames, set.used.data(), locusCount_);
    std::string loci;
    for (int position = 1; position <= set.size; ++position)
        for (int l = 0; l < locusCount_; ++l)
            if (s_.loci.sequenceIndices[l] == position) loci += (loci.empty() ? "" : "+") + s_.locusNames[l];
    return loci;
}

std::unique_ptr<ParentageData> NonSexedMode::lociTable(const LociSet& set) const {
    auto t = std::make_unique<ParentageData>();
    t->locusCount = locusCount_;
    for (int l = 0; l < locusCount_; ++l) t->locusNames[l] = s_.locusNames[l];
    t->locusUsed = set.used;
    t->alleleDigits = digits_;
    t->alleleLadder = ladder_;
    return t;
}

}  // namespace kivra::nonsexed
