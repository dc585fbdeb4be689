/*
 * Checks what a newly built ParentageData holds, how replaceIndividual fills and refills slots by
 * index, and which identifiers make an Individual a separator. The cases share no state, since
 * each one builds its own objects.
 */
#include "model/parentage_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kivra {
namespace {

TEST(ParentageData, ConstructedEmpty) {
    auto data = std::make_unique<ParentageData>();
    EXPECT_EQ(data->locusCount, 0);
    EXPECT_EQ(data->individualCount, 0);
    EXPECT_EQ(data->parentEnd, 0);
    EXPECT_EQ(data->femaleEnd, 0);
    EXPECT_EQ(data->offspringEnd, 0);
    EXPECT_EQ(data->steppingError, 0);
    // all_of is true for an empty range, so these checks hold whether a container starts empty or
    // already filled with default entries.
    EXPECT_TRUE(std::all_of(data->locusUsed.begin(), data->locusUsed.end(), [](int u) { return u == 0; }));
    EXPECT_TRUE(std::all_of(data->locusNames.begin(), data->locusNames.end(),
                            [](const std::string& n) { return n.empty(); }));
    EXPECT_TRUE(std::all_of(data->individuals.begin(), data->individuals.end(),
                            [](const auto& p) { return p == nullptr; }));
    EXPECT_TRUE(std::all_of(data->locusModels.begin(), data->locusModels.end(),
                            [](const auto& p) { return p == nullptr; }));
}

TEST(ParentageData, ReplaceIndividualStoresInTheSlotAndKeepsTheOthers) {
    auto data = std::make_unique<ParentageData>();
    auto first = std::make_unique<Individual>();
    first->id = "P1";
    data->replaceIndividual(3, std::move(first));
    // Index 3 needs at least four entries; the fatal check ends the test before the lookups below
    // could run past the end.
    ASSERT_GE(data->individuals.size(), 4u);
    EXPECT_EQ(data->at(3).id, "P1");
    EXPECT_EQ(data->individuals[0], nullptr);

    auto lower = std::make_unique<Individual>();
    lower->id = "P0";
    data->replaceIndividual(0, std::move(lower));
    auto second = std::make_unique<Individual>();
    second->id = "P2";
    // Slot 3 already holds P1, so this call replaces an occupant instead of filling an empty slot,
    // and P0 must stay in slot 0.
    data->replaceIndividual(3, std::move(second));
    EXPECT_EQ(data->at(0).id, "P0");
    EXPECT_EQ(data->at(3).id, "P2");
}

TEST(Individual, SeparatorIsAnIdentifierStartingWithAStar) {
    Individual record;
    EXPECT_FALSE(record.isSeparator());
    for (const char* id : {"*", "*north"}) {
        record.id = id;
        EXPECT_TRUE(record.isSeparator()) << id;
    }
    // A star counts only as the first character, so "P*" is an ordinary identifier.
    for (const char* id : {"P1", "P*"}) {
        record.id = id;
        EXPECT_FALSE(record.isSeparator()) << id;
    }
}

}  // namespace
}  // namespace kivra
