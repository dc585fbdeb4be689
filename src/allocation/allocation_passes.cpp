#include "allocation/allocation_passes.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>

#include "allocation/parent_scores.h"
#include "allocation/transmission_matrices.h"
#include "model/parallel_tasks.h"
#include "model/text_writer.h"

namespace kivra {

std::vector<Group> groupsFromBounds(const std::vector<int>& bounds, int firstSlot) {
    std::vector<Group> groups;
    for (std::size_t g = 0; g + 1 < bounds.size(); ++g)
        groups.push_back({firstSlot + bounds[g], firstSlot + bounds[g + 1]});
    return groups;
}

PairLayout simulationLayout(const ParentageData& data, bool sexed, int offspringBegin, int offspringEnd) {
    PairLayout layout;
    layout.sexed = sexed;
    layout.groups = {{0, data.parentEnd}};
    if (sexed) layout.femaleGroups = {{data.parentEnd, data.femaleEnd}};
    layout.offspringBegin = offspringBegin;
    layout.offspringEnd = offspringEnd;
    layout.duplicatePairTest = false;
    layout.trackRunnerUp = true;  // delta beside the parents' scores, for the confidence of allocations
    return layout;
}

const char* passTaskName(AllocationPass pass) {
    return pass == AllocationPass::NoError ? "No Error pass" : "Uniform Error pass";
}

int effectiveThreadCount(int requested) {
    constexpr int MostThreads = 256;  // more workers than this only cost memory and start-up
    if (requested <= 0) return omp_get_max_threads();
    return requested < MostThreads ? requested : MostThreads;
}

void runSearchPass(ParentageData& data, const PairLayout& layout, AllocationPass pass, bool onlyUnallocated,
                   int threads, const ProgressCallback& progress, const std::atomic<bool>* cancel) {
    std::vector<int> offspring;
    for (int slot = layout.offspringBegin; slot < layout.offspringEnd; ++slot)
        if (!onlyUnallocated || data.at(slot).candidateCount == 0) offspring.push_back(slot);
    const int total = static_cast<int>(offspring.size());
    const auto report = [&](int done) {
        if (progress) progress(ProgressStep{passTaskName(pass), "offspring", done, total});
    };
    report(0);
    std::atomic<int> done{0};

    std::vector<const Individual*> records;
    records.reserve(offspring.size());
    for (int slot : offspring) records.push_back(&data.at(slot));
    const PairSearchPass search(
        data,
        {layout.sexed, layout.groups, layout.femaleGroups, layout.duplicatePairTest, layout.trackRunnerUp},
        records);
    const Status searched = parallelLoop<PairSearchScratch>(
        effectiveThreadCount(threads), total, 4, [&](PairSearchScratch& scratch, int k, int thread) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return;
            Individual& o = data.at(offspring[k]);
            const PairSearchResult result = search.search(o, scratch);
            storeSearchResult(o, result);
            o.candidatePass = result.candidateCount > 0 ? static_cast<int>(pass) : 0;
            const int finished = ++done;
            if (progress && thread == 0) report(finished);
        });
    throwIfFailed(searched);
    report(total);
}

void allocateTwoPasses(ParentageData& data, const PairLayout& layout, const AlleleTable& rows,
                       TextWriter* matrices, int threads, const ProgressCallback& progress,
                       const std::atomic<bool>* cancel) {
    buildLocusModels(data, rows, ErrorModel::noError());
    runSearchPass(data, layout, AllocationPass::NoError, false, threads, progress, cancel);
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    const ReferenceFrequencies references =
        layout.scoreParents ? referenceFrequencies(data, layout) : ReferenceFrequencies{};
    if (layout.scoreParents) scoreFirstPairs(data, layout, AllocationPass::NoError, threads, references);
    const ErrorModel uniform = ErrorModel::uniform(AllocationErrorSum);
    if (matrices)
        buildAndPrintLocusModels(data, rows, uniform, *matrices);
    else
        buildLocusModels(data, rows, uniform);
    runSearchPass(data, layout, AllocationPass::UniformError, true, threads, progress, cancel);
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    if (layout.scoreParents) scoreFirstPairs(data, layout, AllocationPass::UniformError, threads, references);
}

std::vector<OffspringEvaluation> evaluateOffspring(const ParentageData& data, const PairLayout& layout,
                                                   int maxOffsetTolerance, int tokenLength,
                                                   ParentLabels labels, int threads, bool traces) {
    const int first = layout.offspringBegin;
    const int total = layout.offspringEnd - first;
    std::vector<OffspringEvaluation> results(total > 0 ? total : 0);
    const Status evaluated = parallelLoop(effectiveThreadCount(threads), total, 16, [&](int k) {
        OffspringEvaluation& r = results[k];
        if (!traces) {
            TextWriter discard;
            r.evaluation = evaluatePairOffsets(discard, data, data.at(first + k), maxOffsetTolerance,
                                               tokenLength, labels, r.offsets);
            return;
        }
        // Room for the whole trace, so that it is not moved as it grows: the header, the offsets and
        // the locus lines (about a hundred characters each).
        r.trace.reserve(256 + 128 * static_cast<std::size_t>(data.locusCount));
        TextWriter out(r.trace);
        r.evaluation = evaluatePairOffsets(out, data, data.at(first + k), maxOffsetTolerance, tokenLength,
                                           labels, r.offsets);
    });
    throwIfFailed(evaluated);
    return results;
}

std::vector<OffspringEvaluation> evaluateOffspringInto(const ParentageData& data, const PairLayout& layout,
                                                       int maxOffsetTolerance, int tokenLength,
                                                       ParentLabels labels, int threads,
                                                       std::string& traces) {
    const int first = layout.offspringBegin;
    const int total = std::max(layout.offspringEnd - first, 0);
    std::vector<OffspringEvaluation> results(static_cast<std::size_t>(total));
    const int runs = std::max(1, std::min(effectiveThreadCount(threads), total));
    // About a thousand characters an offspring at ten loci: the header, the offsets and the locus lines.
    const std::size_t perOffspring = 256 + 96 * static_cast<std::size_t>(std::max(data.locusCount, 0));
    std::vector<std::string> parts(static_cast<std::size_t>(runs - 1));
    const Status evaluated = parallelLoop(runs, runs, 1, [&](int run) {
        const int begin = static_cast<int>(static_cast<long long>(total) * run / runs);
        const int end = static_cast<int>(static_cast<long long>(total) * (run + 1) / runs);
        std::string& text = run == 0 ? traces : parts[static_cast<std::size_t>(run - 1)];
        text.reserve(text.size() + perOffspring * static_cast<std::size_t>(end - begin));
        TextWriter out(text);
        for (int k = begin; k < end; ++k) {
            OffspringEvaluation& r = results[static_cast<std::size_t>(k)];
            r.evaluation = evaluatePairOffsets(out, data, data.at(first + k), maxOffsetTolerance, tokenLength,
                                               labels, r.offsets);
        }
    });
    throwIfFailed(evaluated);
    for (const std::string& part : parts) traces += part;
    return results;
}

}  // namespace kivra
