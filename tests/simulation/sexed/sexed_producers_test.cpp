#include "simulation/sexed/sexed_producers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "allocation/transmission_matrices.h"
#include "input/tokens.h"
#include "simulation/drawn_genotypes.h"
#include "simulation/sexed/sexed_pool.h"

namespace kivra {
namespace {

// 3 collected males, 4 collected females, 2 uncollected males and 5 uncollected females, one locus
// whose ladder is 96..110 in steps of 2.
struct Pool {
    ParentageData data;
    Pool() {
        data.locusCount = 1;
        data.locusUsed[0] = 1;
        data.alleleDigits = 3;
        auto text = [](int n, const char* genotype) {
            std::string t;
            for (int k = 0; k < n; ++k) t += "x " + std::string(genotype) + "\n";
            return t;
        };
        RecordSource males = textRecordSource("m", text(3, "100102"), true);
        RecordSource females = textRecordSource("f", text(4, "104106"), true);
        RecordSource um = textRecordSource("um", text(2, "100104"), true);
        RecordSource uf = textRecordSource("uf", text(5, "102106"), true);
        EXPECT_TRUE(loadSexedPool(data, males, females, &um, &uf).ok());
        data.alleleLadder[0] = {96, 98, 100, 102, 104, 106, 108, 110};
        EXPECT_TRUE(assignPositions(data, data.alleleLadder, "ladder").ok());
        buildLocusModels(data, data.alleleLadder, ErrorModel::nonUniform(0, 0, 1, 0, 0));
    }
};

TEST(SexedPool, BoundariesFollowTheFourParts) {
    Pool pool;
    const ParentageData& d = pool.data;
    EXPECT_EQ(d.parentEnd, 3);
    EXPECT_EQ(d.femaleEnd, 7);
    EXPECT_EQ(d.uncollectedEnd, 9);
    EXPECT_EQ(d.uncollectedFemaleEnd, 14);
    EXPECT_EQ(d.individualCount, 14);
    EXPECT_EQ(sexedPoolSizes(d), (std::array<int, 4>{3, 4, 2, 5}));

    ParentageData noUncollected;
    noUncollected.locusCount = 1;
    noUncollected.locusUsed[0] = 1;
    noUncollected.alleleDigits = 3;
    RecordSource males = textRecordSource("m", "a 100100\nb 100100\n", true);
    RecordSource females = textRecordSource("f", "c 100100\n", true);
    ASSERT_TRUE(loadSexedPool(noUncollected, males, females, nullptr, nullptr).ok());
    EXPECT_EQ(noUncollected.uncollectedEnd, 3);
    EXPECT_EQ(noUncollected.uncollectedFemaleEnd, 3);
}

// A table of two loci (the second not in use) with three-digit alleles, nothing loaded yet.
ParentageData emptyPool() {
    ParentageData t;
    t.locusCount = 2;
    t.locusUsed[0] = 1;
    t.locusNames[0] = "A";
    t.locusNames[1] = "B";
    t.alleleDigits = 3;
    return t;
}

DrawnRecords generated(std::vector<int> values) {
    DrawnRecords d;
    d.start(2, 0);
    d.values = std::move(values);
    return d;
}

std::string textOf(const DrawnRecords& drawn) {
    std::string text;
    TextWriter out(text);
    writeGeneratedIndividuals(drawn, 3, out);
    return text;
}

// Collected males read from their file, generated females and uncollected parents placed as their
// values: the table is the one reading every part's text gives, boundaries included.
TEST(SexedPool, GeneratedPartsLandAsTheirTextIsRead) {
    const std::string males = "m1 100102 000000\r\nm2 104104 000000\r\n";
    const DrawnRecords females = generated({100, 104, 7, 9, 102, 98, 0, 0, 106, 106, 0, 0});
    const DrawnRecords um = generated({98, 100, 0, 0});
    const DrawnRecords uf = generated({});
    const std::string femaleText = textOf(females), umText = textOf(um), ufText = textOf(uf);

    ParentageData read = emptyPool();
    RecordSource m = textRecordSource("m.txt", males, true);
    RecordSource f = textRecordSource("f.txt", femaleText, true);
    RecordSource u1 = textRecordSource("um.txt", umText, true);
    RecordSource u2 = textRecordSource("uf.txt", ufText, true);
    const Status loaded = loadSexedPool(read, m, f, &u1, &u2);
    ASSERT_TRUE(loaded.ok()) << loaded.message();

    ParentageData placed = emptyPool();
    RecordSource m2 = textRecordSource("m.txt", males, true);
    std::string made[3];
    const SexedPoolPart malesPart{&m2, nullptr, {}, nullptr};
    const SexedPoolPart femalesPart{nullptr, &females, "f.txt", &made[0]};
    const SexedPoolPart umPart{nullptr, &um, "um.txt", &made[1]};
    const SexedPoolPart ufPart{nullptr, &uf, "uf.txt", &made[2]};
    ASSERT_TRUE(placeSexedPool(placed, malesPart, femalesPart, &umPart, &ufPart).ok());
    for (const std::string& text : made) EXPECT_EQ(text, "");  // no text made where none is read

    EXPECT_EQ(sexedPoolSizes(placed), sexedPoolSizes(read));
    EXPECT_EQ(sexedPoolSizes(placed), (std::array<int, 4>{2, 3, 1, 0}));
    EXPECT_EQ(placed.individualCount, read.individualCount);
    EXPECT_EQ(placed.offspringEnd, read.offspringEnd);
    for (int slot = 0; slot < read.individualCount; ++slot) {
        EXPECT_EQ(placed.at(slot).id, read.at(slot).id) << slot;
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(placed.cell(slot, l).allele1, read.cell(slot, l).allele1) << slot << " " << l;
            EXPECT_EQ(placed.cell(slot, l).allele2, read.cell(slot, l).allele2) << slot << " " << l;
        }
    }
}

// A generated record that reading refuses is read from its text, made for it: the message is the one
// of the file, and the text is what the file would hold.
TEST(SexedPool, ARefusedGeneratedRecordGivesTheMessageOfItsText) {
    const DrawnRecords males = generated({100, 102, 0, 0});
    const DrawnRecords females = generated({100, 102, 0, 0, 100, 12345, 0, 0});  // a token too long
    const std::string maleText = textOf(males), femaleText = textOf(females);

    ParentageData read = emptyPool();
    RecordSource m = textRecordSource("pm.txt", maleText, true);
    RecordSource f = textRecordSource("pf.txt", femaleText, true);
    const Status expected = loadSexedPool(read, m, f, nullptr, nullptr);
    ASSERT_FALSE(expected.ok());

    ParentageData placed = emptyPool();
    std::string made[2];
    const SexedPoolPart malesPart{nullptr, &males, "pm.txt", &made[0]};
    const SexedPoolPart femalesPart{nullptr, &females, "pf.txt", &made[1]};
    const Status status = placeSexedPool(placed, malesPart, femalesPart, nullptr, nullptr);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), expected.message());
    EXPECT_EQ(made[0], "");
    EXPECT_EQ(made[1], femaleText);
}

TEST(SexedPool, ClassesWhosePoolsAreEmptyAreRefused) {
    EXPECT_TRUE(checkSexedPools({5, 0, 0, 0}, {3, 4, 0, 0}).ok());
    const Status s = checkSexedPools({5, 2, 0, 0}, {3, 4, 0, 0});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(
        s.message(),
        "The MC X FU class needs 2 pseudo-offspring but the pools hold 3 collected males and 0 uncollected "
        "females");
    EXPECT_FALSE(checkSexedPools({0, 0, 1, 0}, {3, 4, 0, 5}).ok());
}

TEST(SexedProducers, EachClassDrawsItsParentsFromItsOwnPools) {
    Pool pool;
    RandomSource random(17);
    std::ostringstream text;
    TextWriter out(text);
    const auto classEnd = produceSexedPseudoOffspring({30, 30, 30, 30}, pool.data, random, out);
    EXPECT_EQ(classEnd, (std::array<int, 4>{44, 74, 104, 134}));
    std::istringstream lines(text.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.back(), '\r');
        ASSERT_EQ(line.size(), 16u) << line;  // "m   f   aaabbb \r"
        const int male = std::stoi(line.substr(0, 3));
        const int female = std::stoi(line.substr(4, 3));
        const int k = n++ / 30;
        const bool maleCollected = k == 0 || k == 1;
        const bool femaleCollected = k == 0 || k == 2;
        EXPECT_TRUE(maleCollected ? male < 3 : male >= 7 && male < 9) << line;
        EXPECT_TRUE(femaleCollected ? female >= 3 && female < 7 : female >= 9 && female < 14) << line;
        // Without error every transmitted allele is one of the parent's.
        const std::string maleAllele = line.substr(8, 3), femaleAllele = line.substr(11, 3);
        const std::string maleAlleles = male < 3 ? "100102" : "100104";
        const std::string femaleAlleles = female < 7 ? "104106" : "102106";
        EXPECT_TRUE(maleAllele == maleAlleles.substr(0, 3) || maleAllele == maleAlleles.substr(3)) << line;
        EXPECT_TRUE(femaleAllele == femaleAlleles.substr(0, 3) || femaleAllele == femaleAlleles.substr(3))
            << line;
    }
    EXPECT_EQ(n, 120);
}

TEST(SexedProducers, DrawsSlotsThenBitsThenObservedAllelesAndUndefinedLociStillDraw) {
    Pool pool;
    pool.data.locusCount = 2;  // the second locus is not in use
    for (int slot = 0; slot < pool.data.individualCount; ++slot) pool.data.at(slot).genotypes.resize(2);
    pool.data.replaceLocusModel(1, buildLocusModel(pool.data.alleleLadder[1], ErrorModel::noError()));
    RandomSource random(5), replay(5);
    std::ostringstream text;
    TextWriter out(text);
    produceSexedClass(SexedClass::MUxFC, 1, pool.data, random, out);
    const int male = 7 + replay.randomIndex(2);
    const int female = 3 + replay.randomIndex(4);
    const int maleBit = replay.randomBit(), femaleBit = replay.randomBit();
    (void)replay.randomFraction();
    (void)replay.randomFraction();
    for (int k = 0; k < 6; ++k) (void)replay.next();  // the second locus: two bits, two fractions
    const std::string expected = std::to_string(male) + "   " + std::to_string(female) + "   " +
                                 (maleBit == 0 ? "100" : "104") + (femaleBit == 0 ? "104" : "106") +
                                 " 000000 \r\n";
    EXPECT_EQ(text.str(), expected);
    EXPECT_EQ(random.state(), replay.state());
}

}  // namespace
}  // namespace kivra
