#include "simulation/drawn_genotypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/genotype_token.h"
#include "input/records.h"
#include "simulation/pseudo_offspring.h"

namespace kivra {
namespace {

// A table of three loci (the second not in use) and d-digit alleles, with `parents` parents whose
// cells are all zero.
ParentageData tableOf(int digits, int parents) {
    ParentageData t;
    t.locusCount = 3;
    t.locusUsed[0] = t.locusUsed[2] = 1;
    for (int l = 0; l < 3; ++l) t.locusNames[l] = "L" + std::to_string(l + 1);
    t.alleleDigits = digits;
    for (int slot = 0; slot < parents; ++slot) {
        auto p = std::make_unique<Individual>();
        p->id = "p";
        p->genotypes.assign(3, GenotypeCell{});
        t.replaceIndividual(slot, std::move(p));
    }
    t.parentEnd = t.femaleEnd = t.uncollectedEnd = t.offspringEnd = t.individualCount = parents;
    return t;
}

void expectSameRecords(const ParentageData& read, const ParentageData& placed, int begin, int end) {
    for (int slot = begin; slot < end; ++slot) {
        EXPECT_EQ(read.at(slot).id, placed.at(slot).id) << "slot " << slot;
        EXPECT_EQ(read.at(slot).trueParent1, placed.at(slot).trueParent1) << "slot " << slot;
        EXPECT_EQ(read.at(slot).trueParent2, placed.at(slot).trueParent2) << "slot " << slot;
        for (int l = 0; l < read.locusCount; ++l) {
            EXPECT_EQ(read.cell(slot, l).allele1, placed.cell(slot, l).allele1)
                << "slot " << slot << " locus " << l;
            EXPECT_EQ(read.cell(slot, l).allele2, placed.cell(slot, l).allele2)
                << "slot " << slot << " locus " << l;
        }
    }
}

// Sizes a ladder may reach beyond the run's digit count (1002 of a three-digit run) are read from the
// text as the digits fall: placing the values must give the same cells, not the drawn sizes.
TEST(DrawnGenotypes, PseudoOffspringPlacedAsTheirTextIsRead) {
    DrawnRecords drawn;
    drawn.start(3, 2);
    drawn.values = {0, 1, 100,  102, 0, 0, 98,   1002,  //
                    1, 0, 1002, 98,  0, 0, 0,    0,     //
                    1, 1, 5,    7,   0, 0, 1002, 1004};
    ParentageData placed = tableOf(3, 2);
    ASSERT_TRUE(appendDrawnPseudoOffspring(placed, drawn));

    std::string text;
    TextWriter out(text);
    writeDrawnPseudoOffspring(drawn, 3, out);
    EXPECT_EQ(text.substr(0, 30), "0   1   100102 000000 0981002 ");
    ParentageData read = tableOf(3, 2);
    RecordSource source = textRecordSource("p.txt", text, false);
    ASSERT_TRUE(readPseudoOffspring(read, source, 6).ok());

    ASSERT_EQ(placed.individualCount, read.individualCount);
    EXPECT_EQ(placed.offspringEnd, read.offspringEnd);
    expectSameRecords(read, placed, 2, read.individualCount);
    EXPECT_EQ(placed.cell(3, 0).allele1, 1002) << "the token 1002098 is 1002 and 98";
    EXPECT_EQ(placed.cell(2, 2).allele1, 981) << "the token 0981002 is 981 and 2";
}

TEST(DrawnGenotypes, GeneratedParentsPlacedAsTheirTextIsRead) {
    DrawnRecords drawn;
    drawn.start(3, 0);
    drawn.values = {100, 102, 0, 0, 98,  0,  //
                    0,   7,   0, 0, 999, 999};
    ParentageData placed = tableOf(3, 1);
    ASSERT_TRUE(appendGeneratedIndividuals(placed, drawn, 1));

    std::string text;
    TextWriter out(text);
    writeGeneratedIndividuals(drawn, 3, out);
    EXPECT_EQ(text, "unnamed 100102 000000 098000 \r\nunnamed 000007 000000 999999 \r\n");
    ParentageData read = tableOf(3, 1);
    RecordSource source = textRecordSource("u.txt", text, true);
    int slot = 1;
    ASSERT_TRUE(appendRecords(read, source, RecordKind::Parental, slot).ok());
    EXPECT_EQ(slot, 3);
    expectSameRecords(read, placed, 1, 3);
}

// Every cell is the one the token of the two padded sizes reads as, within and past the padding.
TEST(DrawnGenotypes, CellIsWhatItsTokenReadsAs) {
    const int sizes[] = {0, 1, 7, 9, 10, 42, 99, 100, 101, 998, 999, 1000, 1002, 9999, 10000, 123456};
    for (int digits = 1; digits <= 5; ++digits)
        for (int a : sizes)
            for (int b : sizes) {
                const std::string token = padAllele(a, digits) + padAllele(b, digits);
                GenotypeCell cell;
                const bool placed = drawnCell(a, b, digits, 0, cell);
                ASSERT_EQ(placed, isValidGenotypeToken(token)) << token;
                if (!placed) continue;
                const AllelePair read = splitGenotypeToken(token, digits);
                EXPECT_EQ(cell.allele1, read.allele1) << token << " with " << digits << " digits";
                EXPECT_EQ(cell.allele2, read.allele2) << token << " with " << digits << " digits";
                GenotypeCell parental;
                EXPECT_EQ(drawnCell(a, b, digits, 2 * static_cast<std::size_t>(digits), parental),
                          token.size() == 2 * static_cast<std::size_t>(digits))
                    << token;
            }
}

// Tokens that reading refuses are not placed: the caller reads the text and reports its message.
TEST(DrawnGenotypes, RecordsThatReadingRefusesAreNotPlaced) {
    DrawnRecords parents;
    parents.start(3, 0);
    parents.values = {100, 1002, 0, 0, 100, 100};  // a seven-character token in a three-digit run
    ParentageData t = tableOf(3, 1);
    EXPECT_FALSE(appendGeneratedIndividuals(t, parents, 1));
    EXPECT_EQ(t.individualCount, 1);

    DrawnRecords offspring;
    offspring.start(3, 2);
    offspring.values = {0, 5, 100, 100, 0, 0, 100, 100};  // slot 5 is no loaded parent
    EXPECT_FALSE(appendDrawnPseudoOffspring(t, offspring));
    offspring.values = {0, 0, 100000, 100000, 0, 0, 100, 100};  // ten digits: not a genotype token
    EXPECT_FALSE(appendDrawnPseudoOffspring(t, offspring));
    EXPECT_EQ(t.individualCount, 1);
}

}  // namespace
}  // namespace kivra
