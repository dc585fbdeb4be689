#include "alleles/unit_distance.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/allele_rows.h"

namespace kivra {
namespace {

using test::rowOf;

const std::string Header =
    "STEPPING ERROR FILE :\r\n"
    "\r\n"
    "Stepping condition :\t\tWithin each locus, the smallest allelic distance (difference in nbp)\r\n"
    "\t\thas to be larger than one and all other distances have to be multiples\r\n"
    "\t\t(of the smallest allelic distance).\r\n"
    "\r\n"
    "The following loci do not satisfy the stepping condition :\r\n"
    "\r\n";

// Sorted catalogue rows with their unit distance, texts and stepping outcome.
struct LocusCase {
    std::vector<int> sizes;
    int alleleCount;
    int unitDistance;
    std::string phrase;
    std::string label;
    bool passes;
};

const std::vector<LocusCase>& locusCases() {
    static const std::vector<LocusCase> cases = {
        {{150, 152, 156}, 3, 2, "(Unit distance = 2    <=>  Di)", "(Di)", true},
        {{150, 153, 157}, 3, 3, "(Unit distance = 3    <=>  Tri)", "(Tri)", false},
        {{100, 103, 109, 112}, 4, 3, "(Unit distance = 3    <=>  Tri)", "(Tri)", true},
        {{100, 104, 112}, 3, 4, "(Unit distance = 4    <=>  Tetra)", "(Tetra)", true},
        {{100, 106, 110}, 3, 4, "(Unit distance = 4    <=>  Tetra)", "(Tetra)", false},
        {{150, 151}, 2, 1, "(Unit distance = 1 )", "(Other)", false},
        {{100, 102, 103}, 3, 1, "(Unit distance = 1 )", "(Other)", false},
        {{100, 105, 110}, 3, 5, "(Unit distance = 5 )", "(Other)", true},
        {{100, 110, 112}, 3, 2, "(Unit distance = 2    <=>  Di)", "(Di)", true},  // smallest not first
        {{150}, 1, 0, "(Unit distance = 0 )", "(Other)", true},
        {{}, 1, 0, "(Unit distance = 0 )", "(Other)", true},
    };
    return cases;
}

TEST(UnitDistance, CountDistancePhraseAndLabel) {
    for (const auto& c : locusCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.sizes));
        const AlleleRow row = rowOf(c.sizes);
        EXPECT_EQ(alleleCountOf(row), c.alleleCount);
        EXPECT_EQ(unitDistanceOf(row), c.unitDistance);
        EXPECT_EQ(unitDistancePhrase(c.unitDistance), c.phrase);
        EXPECT_EQ(repeatLabel(c.unitDistance), c.label);
    }
    EXPECT_EQ(offsetStep(3), 3);
    EXPECT_EQ(offsetStep(0), 1);
    EXPECT_EQ(offsetStep(-150), 1);
}

std::unique_ptr<ParentageData> steppingData(const std::vector<std::vector<int>>& rows,
                                            const std::vector<int>& used) {
    auto data = std::make_unique<ParentageData>();
    data->locusCount = static_cast<int>(rows.size());
    for (std::size_t l = 0; l < rows.size(); ++l) {
        data->catalogue.alleleValues[l] = rowOf(rows[l]);
        data->locusUsed[l] = used[l];
        data->locusNames[l] = "Loc" + std::to_string(l + 1);
    }
    return data;
}

std::string stepping(ParentageData& data) {
    std::ostringstream out;
    TextWriter writer(out);
    checkStepping(data, writer);
    return out.str();
}

TEST(CheckStepping, EachLocusAlone) {
    for (const auto& c : locusCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.sizes));
        auto data = steppingData({c.sizes}, {1});
        data->steppingError = c.passes ? 1 : 0;  // the check sets the flag afresh
        const std::string text = stepping(*data);
        EXPECT_EQ(data->steppingError, c.passes ? 0 : 1);
        if (c.passes)
            EXPECT_EQ(text, Header);
        else
            EXPECT_EQ(text.substr(0, Header.size()), Header);
    }
}

TEST(CheckStepping, ReportsFailingUsedLociOnly) {
    auto data = steppingData({{150, 152, 156},        // passes
                              {150, 153, 157},        // fails
                              {150, 151},             // fails, but not in use
                              {},                     // no size at all
                              {100, 102, 103, 109}},  // fails
                             {1, 1, 0, 1, 1});
    const std::string expected = Header +
                                 "Locus Loc2 :\r\n"
                                 "\tAlleles : 150 153 157 \r\n"
                                 "\tAllelic distances : 3  4  \r\n"
                                 "\r\n"
                                 "Locus Loc5 :\r\n"
                                 "\tAlleles : 100 102 103 109 \r\n"
                                 "\tAllelic distances : 2  1  6  \r\n"
                                 "\r\n";
    EXPECT_EQ(stepping(*data), expected);
    EXPECT_EQ(data->steppingError, 1);
}

TEST(CheckStepping, NoLocusInUse) {
    auto data = steppingData({{150, 151}}, {0});
    data->steppingError = 1;
    EXPECT_EQ(stepping(*data), Header);
    EXPECT_EQ(data->steppingError, 0);
}

}  // namespace
}  // namespace kivra
