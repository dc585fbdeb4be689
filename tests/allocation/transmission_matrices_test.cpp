/*
 * Builds transmission matrices from hand-written allele lists and error models, then compares the
 * model fields, the matrix cells and the printed text with literal values. leadingCorner and
 * printed turn a model into something that can be compared: a square of numbers and a string. The
 * last test works on a whole ParentageData instead, where the models are stored in the data
 * itself, so its second build has to replace the result of its first.
 */
#include "allocation/transmission_matrices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/allele_rows.h"

namespace kivra {
namespace {

using test::rowOf;

// The five probabilities add up to 1 and all differ, so a swapped sign or step shows up as a wrong
// cell: one step up is 0.04, one step down 0.03.
ErrorModel nonUniform() {
    ErrorModel p;
    p.kind = ErrorModelKind::NonUniformError;
    p.pFocal = 0.9;
    p.pMinus1 = 0.03;
    p.pMinus2 = 0.01;
    p.pPlus1 = 0.04;
    p.pPlus2 = 0.02;
    return p;
}

std::vector<std::vector<double>> leadingCorner(const LocusModel& m) {
    std::vector<std::vector<double>> rows(m.alleleCount, std::vector<double>(m.alleleCount));
    for (int i = 0; i < m.alleleCount; ++i)
        for (int j = 0; j < m.alleleCount; ++j) rows[i][j] = m.at(i, j);
    return rows;
}

TEST(BuildLocusModel, Matrices) {
    // Four alleles leave three wrong ones to share the error of 0.02, so a row still adds up to
    // 0.98 + 3 * 0.02 / 3 = 1.
    const double e3 = 0.02 / 3;
    struct Case {
        const char* name;
        std::vector<int> alleles;
        ErrorModel model;
        int unitDistance;
        std::vector<std::vector<double>> matrix;
    };
    // The unit distance is the smallest gap: 100, 103, 106, 112 gives 3. Non-uniform cells go by
    // steps of that unit, column minus row: from 104 to 110 is 6 / 2 = 3 steps, past the two the
    // model covers, hence 0. Such rows are not scaled back to 1; the first one adds up to 0.96. An
    // empty catalogue still yields a matrix of one cell, 1.
    const std::vector<Case> cases = {
        {"no error", {100, 102, 104}, ErrorModel::noError(), 2, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"uniform over three alleles",
         {100, 102, 104},
         ErrorModel::uniform(0.02),
         2,
         {{0.98, 0.01, 0.01}, {0.01, 0.98, 0.01}, {0.01, 0.01, 0.98}}},
        {"uniform over four alleles",
         {100, 103, 106, 112},
         ErrorModel::uniform(0.02),
         3,
         {{0.98, e3, e3, e3}, {e3, 0.98, e3, e3}, {e3, e3, 0.98, e3}, {e3, e3, e3, 0.98}}},
        {"uniform, single allele", {150}, ErrorModel::uniform(0.02), 0, {{1}}},
        {"uniform, empty catalogue", {}, ErrorModel::uniform(0.02), 0, {{1}}},
        {"no error, empty catalogue", {}, ErrorModel::noError(), 0, {{1}}},
        {"non-uniform with a distant allele",
         {100, 102, 104, 110},
         nonUniform(),
         2,
         {{0.9, 0.04, 0.02, 0}, {0.03, 0.9, 0.04, 0}, {0.01, 0.03, 0.9, 0}, {0, 0, 0, 0.9}}},
        {"non-uniform, unit 4",
         {100, 104, 108, 112, 116},
         nonUniform(),
         4,
         {{0.9, 0.04, 0.02, 0, 0},
          {0.03, 0.9, 0.04, 0.02, 0},
          {0.01, 0.03, 0.9, 0.04, 0.02},
          {0, 0.01, 0.03, 0.9, 0.04},
          {0, 0, 0.01, 0.03, 0.9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = buildLocusModel(rowOf(c.alleles), c.model);
        // Compared with the matrix and not with the allele list, because an empty list must give a
        // count of 1.
        EXPECT_EQ(m->alleleCount, static_cast<int>(c.matrix.size()));
        EXPECT_EQ(m->unitDistance, c.unitDistance);
        EXPECT_EQ(m->alleles, rowOf(c.alleles));
        const auto rows = leadingCorner(*m);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows.size(); ++j)
                EXPECT_DOUBLE_EQ(rows[i][j], c.matrix[i][j]) << "row " << i << " column " << j;
    }
}

// The string is taken while the writer is still alive, so the text must have reached the stream by
// the time printing returns.
std::string printed(const LocusModel& m, const std::string& name) {
    std::ostringstream out;
    TextWriter writer(out);
    printLocusModel(writer, m, name);
    return out.str();
}

TEST(PrintLocusModel, ByteForByte) {
    struct Case {
        std::vector<int> alleles;
        std::string expected;
    };
    // The word in brackets follows the unit distance: 2, 3 and 4 have their own, while 5 and the 0
    // of a single allele give Other. A tab follows the last value of a row too, and an empty line
    // closes the locus.
    const std::vector<Case> cases = {
        {{100, 102, 104},
         "LOCUS Loc  (Di)\r\n0.98\t0.01\t0.01\t\r\n0.01\t0.98\t0.01\t\r\n0.01\t0.01\t0.98\t\r\n\r\n"},
        {{100, 103, 106, 109},
         "LOCUS Loc  (Tri)\r\n0.98\t0.00666667\t0.00666667\t0.00666667\t\r\n"
         "0.00666667\t0.98\t0.00666667\t0.00666667\t\r\n"
         "0.00666667\t0.00666667\t0.98\t0.00666667\t\r\n"
         "0.00666667\t0.00666667\t0.00666667\t0.98\t\r\n\r\n"},
        {{100, 104}, "LOCUS Loc  (Tetra)\r\n0.98\t0.02\t\r\n0.02\t0.98\t\r\n\r\n"},
        {{100, 105}, "LOCUS Loc  (Other)\r\n0.98\t0.02\t\r\n0.02\t0.98\t\r\n\r\n"},
        {{150}, "LOCUS Loc  (Other)\r\n1\t\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.alleles));
        EXPECT_EQ(printed(*buildLocusModel(rowOf(c.alleles), ErrorModel::uniform(0.02)), "Loc"), c.expected);
    }
    EXPECT_EQ(printed(*buildLocusModel(rowOf({100, 102}), ErrorModel::noError()), "A"),
              "LOCUS A  (Di)\r\n1\t0\t\r\n0\t1\t\r\n\r\n");
}

TEST(BuildLocusModels, EveryLocusSlotUsedOrNot) {
    ParentageData data;
    data.locusCount = 2;
    data.locusUsed = {1, 0};
    data.locusNames[0] = "First";
    data.locusNames[1] = "Unused";
    // Slot 1 gets no alleles, so the unused locus is built from an empty row.
    data.catalogue.alleleValues[0] = rowOf({120, 124});
    data.catalogue.alleleValues[2] = rowOf({1, 2, 3});  // beyond locusCount: never built

    buildLocusModels(data, data.catalogue.alleleValues, ErrorModel::noError());
    // An assertion that stops the test, since the lines below dereference these pointers.
    ASSERT_TRUE(data.locusModels[0] && data.locusModels[1]);
    EXPECT_FALSE(data.locusModels[2]);
    EXPECT_EQ(data.locusModels[0]->at(0, 1), 0.0);

    std::ostringstream out;
    TextWriter writer(out);
    buildAndPrintLocusModels(data, data.catalogue.alleleValues, ErrorModel::uniform(0.02), writer);
    // The unused locus is printed like the others, and three empty lines end the whole output.
    EXPECT_EQ(out.str(),
              "LOCUS First  (Tetra)\r\n0.98\t0.02\t\r\n0.02\t0.98\t\r\n\r\n"
              "LOCUS Unused  (Other)\r\n1\t\r\n\r\n"
              "\r\n\r\n\r\n");
    ASSERT_NE(data.locusModels[0].get(), nullptr);
    EXPECT_EQ(data.locusModels[0]->at(0, 1), 0.02);  // the rebuild replaced the no-error model
    EXPECT_EQ(data.locusModels[1]->alleleCount, 1);
    EXPECT_EQ(data.locusModels[1]->unitDistance, 0);
}

}  // namespace
}  // namespace kivra
