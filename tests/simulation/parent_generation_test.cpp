#include "simulation/parent_generation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "alleles/catalogue.h"
#include "input/genotype_token.h"

namespace kivra {
namespace {

// A run of two loci named L1, L2 with the given use.
ParentageData runOf(std::vector<int> used) {
    ParentageData data;
    data.locusCount = static_cast<int>(used.size());
    for (int l = 0; l < data.locusCount; ++l) {
        data.locusUsed[l] = used[l];
        data.locusNames[l] = "L" + std::to_string(l + 1);
    }
    return data;
}

Status load(ParentageData& data, const std::string& text, int tokenLength) {
    RecordSource source = textRecordSource("sample.txt", text, false);
    return loadSample(data, source, tokenLength);
}

TEST(LoadSample, RecordsFromSlotZero) {
    ParentageData data = runOf({1, 0});
    ASSERT_TRUE(load(data, "S1 160150 100100\n*x\nS3 150152 999999\n", 6).ok());
    EXPECT_EQ(data.individualCount, 3);
    EXPECT_EQ(data.parentEnd, 3);
    EXPECT_EQ(data.alleleDigits, 3);
    EXPECT_EQ(data.cell(0, 0).allele1, 160);
    EXPECT_EQ(data.cell(0, 0).allele2, 150);
    EXPECT_EQ(data.cell(0, 1).allele1, 0) << "a locus not in use";
    EXPECT_TRUE(data.at(1).isSeparator());
    EXPECT_EQ(data.cell(1, 0).allele1, 0);
    EXPECT_EQ(data.cell(2, 0).allele2, 152);

    // A later load starts again at slot 0.
    ASSERT_TRUE(load(data, "T1 120122 100100\n", 6).ok());
    EXPECT_EQ(data.individualCount, 1);
    EXPECT_EQ(data.cell(0, 0).allele1, 120);
}

TEST(CumulativeFrequencies, RunningCountOverDefinedCopies) {
    ParentageData data = runOf({1, 0, 1});
    ASSERT_TRUE(load(data, "A 160150 000000 100000\nB 150152 000000 100100\n", 6).ok());
    AlleleCatalogue catalogue;
    ASSERT_TRUE(countCatalogue(data, 0, data.individualCount, catalogue).ok());
    ASSERT_TRUE(cumulativeFrequencies(data, catalogue, "sample.txt").ok());
    // L1 in order of first appearance: 160, 150, 152 with counts 1, 2, 1.
    EXPECT_EQ(catalogue.alleleValues[0][0], 160);
    EXPECT_EQ(catalogue.alleleCounts[0][0], 0.25f);
    EXPECT_EQ(catalogue.alleleCounts[0][1], 0.75f);
    EXPECT_EQ(catalogue.alleleCounts[0][2], 1.0f);
    EXPECT_EQ(catalogue.alleleCounts[0][99], 1.0f);
    EXPECT_EQ(catalogue.alleleCounts[1][0], 0.0f) << "a locus not in use";
    // L3: the undefined copy is left out: 100 three times out of three.
    EXPECT_EQ(catalogue.alleleCounts[2][0], 1.0f);

    ParentageData empty = runOf({1, 1});
    ASSERT_TRUE(load(empty, "A 100102 000000\n", 6).ok());
    ASSERT_TRUE(countCatalogue(empty, 0, empty.individualCount, catalogue).ok());
    const Status status = cumulativeFrequencies(empty, catalogue, "sample.txt");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Sample file sample.txt has no allele at locus L2");
}

// The generated text for a sample, and the text expected by replaying the draws on a twin source:
// per individual and locus two randomFraction(), the allele of the first slot with u <= F.
struct Generated {
    std::string text, replay;
};

Generated generate(const std::string& sample, std::vector<int> used, double count, int tokenLength,
                   bool sorted = false) {
    ParentageData data = runOf(used);
    EXPECT_TRUE(load(data, sample, tokenLength).ok());
    AlleleCatalogue catalogue;
    EXPECT_TRUE(countCatalogue(data, 0, data.individualCount, catalogue).ok());
    if (sorted) sortCatalogue(catalogue, data.locusCount);
    EXPECT_TRUE(cumulativeFrequencies(data, catalogue, "sample.txt").ok());
    Generated g;
    std::ostringstream out;
    TextWriter writer(out);
    RandomSource random(7), twin(7);
    generateIndividuals(count, data, catalogue, tokenLength, random, writer);
    g.text = out.str();
    const int d = tokenLength / 2;
    const int lines = count > 0 ? static_cast<int>(count + 0.999999) : 0;
    for (int i = 0; i < lines; ++i) {
        g.replay += "unnamed ";
        for (int l = 0; l < data.locusCount; ++l) {
            for (int copy = 0; copy < 2; ++copy) {
                const double u = twin.randomFraction();
                int k = 0;
                while (used[l] && u > catalogue.alleleCounts[l][k]) ++k;
                g.replay += padAllele(used[l] ? catalogue.alleleValues[l][k] : 0, d);
            }
            g.replay += " ";
        }
        g.replay += "\r\n";
    }
    EXPECT_EQ(random.state(), twin.state()) << "two draws per locus and individual";
    return g;
}

TEST(GenerateIndividuals, LinesAndDraws) {
    struct Case {
        const char* name;
        std::string sample;
        std::vector<int> used;
        double count;
        int tokenLength;
        int lines;
    };
    const std::vector<Case> cases = {
        {"2.5 individuals give 3", "A 160150 100102\nB 150152 102102\n", {1, 1}, 2.5, 6, 3},
        {"none for 0", "A 160150\n", {1}, 0, 6, 0},
        {"none for a negative count", "A 160150\n", {1}, -1, 6, 0},
        {"sizes 7 and 123 padded to three digits", "A 007123\nB 123123\n", {1}, 40, 6, 40},
        {"one digit, no padding", "A 37\nB 55\n", {1}, 20, 2, 20},
        {"a locus not in use still draws", "A 160150 100102\n", {0, 1}, 5, 6, 5},
        {"first-seen allele not the smallest", "A 160160\nB 160150\n", {1}, 30, 6, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Generated g = generate(c.sample, c.used, c.count, c.tokenLength);
        EXPECT_EQ(g.text, g.replay);
        int lines = 0;
        for (char ch : g.text) lines += ch == '\n';
        EXPECT_EQ(lines, c.lines);
    }
    EXPECT_NE(generate("A 007123\nB 123123\n", {1}, 40, 6).text.find("007123 "), std::string::npos);
    const Generated unused = generate("A 160150 100102\n", {0, 1}, 1, 6);
    EXPECT_EQ(unused.text.substr(0, 15), "unnamed 000000 ");
}

// A frequency below a hundredth is drawn with two-digit alleles too: one copy of 12 among 2000.
TEST(GenerateIndividuals, RareAllelesAreDrawnWithTheirFrequency) {
    std::string sample = "A 1012\n";
    for (int k = 1; k < 1000; ++k) sample += "B 1010\n";
    const int individuals = 50000;
    const Generated g = generate(sample, {1}, individuals, 4);
    EXPECT_EQ(g.text, g.replay);
    std::istringstream lines(g.text);
    std::string id, token;
    int rare = 0;
    while (lines >> id >> token) rare += (token.substr(0, 2) == "12") + (token.substr(2) == "12");
    const double n = 2.0 * individuals, p = 1.0 / 2000;
    EXPECT_NEAR(rare / n, p, 4 * std::sqrt(p * (1 - p) / n)) << rare << " copies of 12";
}

TEST(GenerateIndividuals, ASingleSizeIsWrittenTwice) {
    const Generated g = generate("A 120120 100104\nB 120120 104104\n", {1, 1}, 4, 6, true);
    std::istringstream lines(g.text);
    std::string id, first, second;
    for (int i = 0; i < 4; ++i) {
        lines >> id >> first >> second;
        EXPECT_EQ(first, "120120");
    }
}

}  // namespace
}  // namespace kivra
