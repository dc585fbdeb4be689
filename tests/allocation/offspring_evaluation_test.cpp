#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"

namespace kivra {
namespace {

// Three parents and `offspring` offspring over three loci, every other offspring with a pair.
std::unique_ptr<ParentageData> tableOf(int offspring) {
    auto data = std::make_unique<ParentageData>();
    data->locusCount = 3;
    for (int l = 0; l < 3; ++l) {
        data->locusUsed[l] = 1;
        data->locusNames[l] = "L" + std::to_string(l + 1);
        data->unitDistances[l] = 2;
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<int> size(50, 60);
    const int count = 3 + offspring;
    for (int slot = 0; slot < count; ++slot) {
        auto individual = std::make_unique<Individual>();
        for (int l = 0; l < 3; ++l)
            individual->genotypes.push_back(GenotypeCell{2 * size(random), 2 * size(random)});
        if (slot >= 3 && slot % 2 == 0) {
            individual->candidateCount = 2;
            individual->candidatePairs[0] = slot % 3;
            individual->candidatePairs[1] = (slot + 1) % 3;
        }
        data->replaceIndividual(slot, std::move(individual));
    }
    data->parentEnd = data->femaleEnd = data->uncollectedEnd = 3;
    data->individualCount = data->offspringEnd = count;
    return data;
}

// The traces written in place are those kept one by one, joined in slot order, whatever the
// threads and however the offspring share out among them.
TEST(EvaluateOffspringInto, TracesInSlotOrderAsEvaluateOffspringKeepsThem) {
    for (int offspring : {0, 1, 5, 17}) {
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(offspring) + " offspring, " + std::to_string(threads) + " threads");
            const auto data = tableOf(offspring);
            PairLayout layout;
            layout.groups = {{0, 3}};
            layout.offspringBegin = 3;
            layout.offspringEnd = data->offspringEnd;
            const auto kept = evaluateOffspring(*data, layout, 1, 6, ParentLabels::Parents, threads);
            std::string joined;
            for (const OffspringEvaluation& e : kept) joined += e.trace;
            std::string traces = "before\r\n";
            const auto written =
                evaluateOffspringInto(*data, layout, 1, 6, ParentLabels::Parents, threads, traces);
            EXPECT_EQ(traces, "before\r\n" + joined);
            ASSERT_EQ(written.size(), kept.size());
            for (std::size_t k = 0; k < kept.size(); ++k) {
                EXPECT_EQ(written[k].evaluation.exceeded1, kept[k].evaluation.exceeded1);
                EXPECT_EQ(written[k].evaluation.exceeded2, kept[k].evaluation.exceeded2);
                EXPECT_EQ(written[k].offsets.parent1, kept[k].offsets.parent1);
                EXPECT_EQ(written[k].offsets.parent2, kept[k].offsets.parent2);
                EXPECT_TRUE(written[k].trace.empty());
            }
        }
    }
}

}  // namespace
}  // namespace kivra
