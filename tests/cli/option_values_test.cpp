#include "app/option_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace kivra {
namespace {

using ::testing::HasSubstr;

std::unique_ptr<ParentageData> namesOf(std::initializer_list<const char*> names) {
    auto data = std::make_unique<ParentageData>();
    for (const char* name : names) data->locusNames[data->locusCount++] = name;
    return data;
}

TEST(LociChoiceFromNames, RepeatedNamesGoToTheLociOfThatNameInFileOrder) {
    const auto data = namesOf({"A", "B", "A", "C"});
    LociChoice sequence;
    ASSERT_EQ(lociChoiceFromNames(std::nullopt, "A,C,A,B", "loci.txt", *data, sequence).message(), "");
    EXPECT_TRUE(sequence.cumulativeSequence);
    EXPECT_EQ(sequence.sequenceIndices[0], 1);  // the first A
    EXPECT_EQ(sequence.sequenceIndices[3], 2);  // C
    EXPECT_EQ(sequence.sequenceIndices[2], 3);  // the second A
    EXPECT_EQ(sequence.sequenceIndices[1], 4);  // B

    LociChoice use;
    ASSERT_EQ(lociChoiceFromNames("A", std::nullopt, "loci.txt", *data, use).message(), "");
    EXPECT_TRUE(use.lociChecked[0]);
    EXPECT_FALSE(use.lociChecked[1]);
    EXPECT_TRUE(use.lociChecked[2]);
    EXPECT_FALSE(use.lociChecked[3]);

    LociChoice tooMany;
    EXPECT_EQ(lociChoiceFromNames(std::nullopt, "A,A,A,B", "loci.txt", *data, tooMany).message(),
              "--sequence: locus 'A' is named more often than loci.txt has it (2 times)");
    LociChoice twice;
    EXPECT_EQ(lociChoiceFromNames(std::nullopt, "B,A,B,C", "loci.txt", *data, twice).message(),
              "--sequence: locus 'B' is named twice");
}

TEST(LociChoiceFromNames, AnUnknownNameSaysWhenTheFileHasNamesWithACommaInThem) {
    const auto data = namesOf({"L1", "L,2", "L3"});
    LociChoice choice;
    const Status refused = lociChoiceFromNames("L1,L,2", std::nullopt, "loci.txt", *data, choice);
    EXPECT_EQ(refused.kind(), FailureKind::Usage);
    const std::string message = refused.message();
    EXPECT_THAT(message, HasSubstr("--use: unknown locus name 'L' (not in loci.txt"));
    EXPECT_THAT(message,
                HasSubstr("contains a comma cannot be given here, since commas separate the names: L,2"));

    const auto plain = namesOf({"L1", "L2"});
    LociChoice other;
    EXPECT_THAT(lociChoiceFromNames(std::nullopt, "L1,L9", "loci.txt", *plain, other).message(),
                ::testing::Not(HasSubstr("comma")));
}

}  // namespace
}  // namespace kivra
