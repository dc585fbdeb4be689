#include "simulation/pseudo_offspring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "alleles/catalogue.h"
#include "allocation/transmission_matrices.h"
#include "input/genotype_token.h"
#include "simulation/allele_ladder.h"
#include "simulation/observed_allele.h"

namespace kivra {
namespace {

// Collected and uncollected parents of two loci (L2 not in use), three-digit alleles, placed on the
// ladder of their own catalogue, with production matrices of the given model.
struct Pools {
    ParentageData data;

    Pools(const std::vector<std::string>& collected, const std::vector<std::string>& uncollected,
          ErrorModel model = ErrorModel::nonUniform(0.002, 0.008, 0.98, 0.008, 0.002)) {
        data.locusCount = 2;
        data.locusUsed[0] = 1;
        data.locusNames[0] = "L1";
        data.locusNames[1] = "L2";
        data.alleleDigits = 3;
        int slot = 0;
        for (const auto* pool : {&collected, &uncollected}) {
            for (const std::string& token : *pool) {
                auto ind = std::make_unique<Individual>();
                ind->id = "unnamed";
                ind->genotypes.assign(2, GenotypeCell{});
                const AllelePair a = splitGenotypeToken(token, 3);
                ind->genotypes[0].allele1 = a.allele1;
                ind->genotypes[0].allele2 = a.allele2;
                data.replaceIndividual(slot++, std::move(ind));
            }
            if (pool == &collected) data.parentEnd = data.femaleEnd = slot;
        }
        data.uncollectedEnd = data.individualCount = slot;
        AlleleCatalogue catalogue;
        EXPECT_TRUE(countCatalogue(data, 0, slot, catalogue).ok());
        sortCatalogue(catalogue, data.locusCount);
        EXPECT_TRUE(buildAlleleLadder(data, catalogue).ok());
        EXPECT_TRUE(assignPositions(data, data.alleleLadder, "allele ladder").ok());
        buildLocusModels(data, data.alleleLadder, model);
    }
};

using Producer = void (*)(int, const ParentageData&, int, RandomSource&, TextWriter&);

std::string produce(Producer producer, int count, const ParentageData& data, RandomSource& random) {
    std::ostringstream out;
    TextWriter writer(out);
    producer(count, data, 6, random, writer);
    return out.str();
}

// The line of parents a and b replayed on a twin source: per locus bit, bit, observed, observed.
std::string replayLine(int a, int b, const ParentageData& data, RandomSource& twin) {
    auto field = [](int slot) {
        std::string s = std::to_string(slot);
        if (s.size() < 3) s.append(3 - s.size(), ' ');
        return s + " ";
    };
    std::string line = field(a) + field(b);
    for (int l = 0; l < data.locusCount; ++l) {
        const GenotypeCell& ca = data.cell(a, l);
        const GenotypeCell& cb = data.cell(b, l);
        const int j1 = twin.randomBit() == 0 ? ca.index1 : ca.index2;
        const int j2 = twin.randomBit() == 0 ? cb.index1 : cb.index2;
        const int o1 = drawObservedAllele(*data.locusModels[l], j1, twin);
        const int o2 = drawObservedAllele(*data.locusModels[l], j2, twin);
        line += padAllele(data.alleleLadder[l][o1], 3) + padAllele(data.alleleLadder[l][o2], 3) + " ";
    }
    return line + "\r\n";
}

TEST(Producers, DrawsInOrderForEveryClass) {
    const Pools pools({"100102", "102104", "098100"}, {"104106", "100100", "096098", "102102"});
    const ParentageData& d = pools.data;
    const int nC = 3, nU = 4, u0 = d.femaleEnd;
    struct Case {
        const char* name;
        Producer producer;
        // The parents of one line drawn from the twin: false when they must be drawn again.
        bool (*parents)(RandomSource&, int nC, int nU, int u0, int& a, int& b);
    };
    const std::vector<Case> cases = {
        {"C X C", produceCxC,
         [](RandomSource& r, int nC, int, int, int& a, int& b) {
             a = r.randomIndex(nC);
             b = r.randomIndex(nC);
             return a != b;
         }},
        {"C X U", produceCxU,
         [](RandomSource& r, int nC, int nU, int u0, int& a, int& b) {
             a = r.randomIndex(nC);
             b = u0 + r.randomIndex(nU);
             return true;
         }},
        {"U X U", produceUxU,
         [](RandomSource& r, int, int nU, int u0, int& a, int& b) {
             a = u0 + r.randomIndex(nU);
             b = u0 + r.randomIndex(nU);
             return a != b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource random(11), twin(11);
        const std::string text = produce(c.producer, 25, d, random);
        std::string replay;
        for (int k = 0; k < 25; ++k) {
            int a = 0, b = 0;
            while (!c.parents(twin, nC, nU, u0, a, b)) {
            }
            replay += replayLine(a, b, d, twin);
        }
        EXPECT_EQ(text, replay);
        EXPECT_EQ(random.state(), twin.state());
        EXPECT_EQ(produce(c.producer, 0, d, random), "");
        EXPECT_EQ(random.state(), twin.state()) << "a count of 0 draws nothing";
    }
}

TEST(Producers, WithoutErrorEveryAlleleComesFromItsParent) {
    const Pools pools({"100102", "102104", "098100"}, {"104106", "100100"},
                      ErrorModel::nonUniform(0, 0, 1, 0, 0));
    const ParentageData& d = pools.data;
    RandomSource random(3);
    std::istringstream lines(produce(produceCxU, 50, d, random));
    int a = 0, b = 0;
    std::string l1, l2;
    while (lines >> a >> b >> l1 >> l2) {
        ASSERT_LT(a, d.parentEnd);
        ASSERT_GE(b, d.femaleEnd);
        const AllelePair child = splitGenotypeToken(l1, 3);
        const GenotypeCell& pa = d.cell(a, 0);
        const GenotypeCell& pb = d.cell(b, 0);
        EXPECT_TRUE(child.allele1 == pa.allele1 || child.allele1 == pa.allele2) << l1;
        EXPECT_TRUE(child.allele2 == pb.allele1 || child.allele2 == pb.allele2) << l1;
        EXPECT_EQ(l2, "000000") << "a locus not in use";
    }
}

// A step of a cumulative sequence keeps the whole ladder for the loci not yet in it: their cells are
// undefined, and their tokens stay undefined though the ladder's first size is not 0.
TEST(PseudoOffspringLine, ALocusNotInUseIsUndefinedOnTheWholeLadder) {
    Pools pools({"100102", "102104"}, {}, ErrorModel::nonUniform(0, 0.05, 0.9, 0.05, 0));
    ParentageData& d = pools.data;
    d.alleleLadder[1] = d.alleleLadder[0];
    buildLocusModels(d, d.alleleLadder, ErrorModel::nonUniform(0, 0.05, 0.9, 0.05, 0));
    RandomSource random(4), twin(4);
    std::ostringstream out;
    TextWriter writer(out);
    for (int k = 0; k < 20; ++k) writePseudoOffspring(0, 1, d, 6, random, writer);
    std::istringstream lines(out.str());
    int a = 0, b = 0, n = 0;
    std::string l1, l2;
    for (; lines >> a >> b >> l1 >> l2; ++n) EXPECT_EQ(l2, "000000");
    EXPECT_EQ(n, 20);
    for (int k = 0; k < 20; ++k) replayPseudoOffspring(d.locusCount, twin);
    EXPECT_EQ(random.state(), twin.state()) << "the locus not in use still draws";
}

TEST(PseudoOffspringLine, SlotFields) {
    Pools pools({"100100"}, {}, ErrorModel::nonUniform(0, 0, 1, 0, 0));
    ParentageData& d = pools.data;
    for (auto [a, b, start] :
         {std::tuple{5, 12, "5   12  "}, std::tuple{0, 1, "0   1   "}, std::tuple{1234, 7, "1234 7   "}}) {
        for (int slot : {a, b})
            if (slot >= d.individualCount) {
                auto copy = std::make_unique<Individual>(d.at(0));
                d.replaceIndividual(slot, std::move(copy));
            }
        RandomSource random(1);
        std::ostringstream out;
        TextWriter writer(out);
        writePseudoOffspring(a, b, d, 6, random, writer);
        EXPECT_EQ(out.str().substr(0, std::string(start).size()), start);
        EXPECT_EQ(out.str().substr(std::string(start).size()), "100100 000000 \r\n");
    }
}

// Two parents homozygous for `focal`, the sizes focal - step and focal + step also in the catalogue,
// with d-digit alleles and production matrices of the model: the ladder runs two steps beyond them.
ParentageData homozygousPair(int digits, int focal, int step, const ErrorModel& model) {
    ParentageData data;
    data.locusCount = 1;
    data.locusUsed[0] = 1;
    data.locusNames[0] = "L1";
    data.alleleDigits = digits;
    for (int slot = 0; slot < 3; ++slot) {
        auto ind = std::make_unique<Individual>();
        ind->genotypes.assign(1, GenotypeCell{});
        const int other = slot == 2 ? focal + step : focal - step;
        ind->genotypes[0].allele1 = focal;
        ind->genotypes[0].allele2 = slot == 0 ? focal : other;
        data.replaceIndividual(slot, std::move(ind));
    }
    data.parentEnd = data.femaleEnd = data.uncollectedEnd = data.individualCount = 3;
    AlleleCatalogue catalogue;
    EXPECT_TRUE(countCatalogue(data, 0, 3, catalogue).ok());
    sortCatalogue(catalogue, 1);
    EXPECT_TRUE(buildAlleleLadder(data, catalogue).ok());
    EXPECT_TRUE(assignPositions(data, data.alleleLadder, "allele ladder").ok());
    buildLocusModels(data, data.alleleLadder, model);
    return data;
}

// Observed alleles drawn from a true allele follow the error model the user gave, whatever the digit
// count of the alleles: each share within four standard errors of its probability.
TEST(Producers, ObservedErrorsFollowTheModelForTwoAndThreeDigitAlleles) {
    const double model[5] = {0.002, 0.008, 0.98, 0.008, 0.002};  // 2 and 1 steps below, focal, above
    const int lines = 100000;
    for (const auto& [digits, focal, step] : {std::tuple{2, 50, 2}, std::tuple{3, 150, 4}}) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        // Slot 0 is homozygous for the focal size: both of its alleles are the true allele.
        const ParentageData data = homozygousPair(
            digits, focal, step, ErrorModel::nonUniform(model[0], model[1], model[2], model[3], model[4]));
        RandomSource random(20240611);
        std::ostringstream text;
        TextWriter out(text);
        for (int k = 0; k < lines; ++k) writePseudoOffspring(0, 0, data, 2 * digits, random, out);
        int counts[5] = {0, 0, 0, 0, 0}, others = 0;
        std::istringstream read(text.str());
        std::string first, second, token;
        while (read >> first >> second >> token) {
            const AllelePair observed = splitGenotypeToken(token, digits);
            for (int allele : {observed.allele1, observed.allele2}) {
                const int offset = (allele - focal) / step;
                if ((allele - focal) % step == 0 && offset >= -2 && offset <= 2)
                    ++counts[offset + 2];
                else
                    ++others;
            }
        }
        const double n = 2.0 * lines;
        EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3] + counts[4], 2 * lines);
        EXPECT_EQ(others, 0);
        for (int k = 0; k < 5; ++k) {
            const double share = counts[k] / n, p = model[k];
            EXPECT_NEAR(share, p, 4 * std::sqrt(p * (1 - p) / n)) << "offset " << k - 2;
        }
    }
}

TEST(CheckNonSexedPools, EachClassNeedsItsParents) {
    EXPECT_TRUE(checkNonSexedPools(2, 0, 5, 0, 0).ok());
    EXPECT_TRUE(checkNonSexedPools(1, 0, 0, 0, 0).ok()) << "a class of count 0 needs nothing";
    EXPECT_EQ(checkNonSexedPools(1, 5, 1, 0, 0).message(),
              "The class C X C needs two different collected parents, but there are 1 collected parents");
    EXPECT_EQ(checkNonSexedPools(3, 0, 1, 1, 0).message(),
              "The class C X U needs a collected and an uncollected parent, but there are 3 collected and 0 "
              "uncollected parents");
    EXPECT_EQ(checkNonSexedPools(3, 1, 1, 1, 1).message(),
              "The class U X U needs two different uncollected parents, but there are 1 uncollected parents");
}

TEST(ReadPseudoOffspring, ReadsBackWhatWasWritten) {
    Pools pools({"100102", "102104", "098100"}, {"104106", "100100"});
    ParentageData& d = pools.data;
    RandomSource random(5);
    const std::string text = produce(produceCxC, 4, d, random) + produce(produceUxU, 3, d, random);
    RecordSource source = textRecordSource("pseudo-offspring.txt", text, false);
    ASSERT_TRUE(readPseudoOffspring(d, source, 6).ok());
    EXPECT_EQ(d.individualCount, 5 + 7);
    std::istringstream lines(text);
    for (int slot = 5; slot < 12; ++slot) {
        int a = 0, b = 0;
        std::string l1, l2;
        lines >> a >> b >> l1 >> l2;
        EXPECT_EQ(d.at(slot).trueParent1, a);
        EXPECT_EQ(d.at(slot).trueParent2, b);
        const AllelePair child = splitGenotypeToken(l1, 3);
        EXPECT_EQ(d.cell(slot, 0).allele1, child.allele1);
        EXPECT_EQ(d.cell(slot, 0).allele2, child.allele2);
        EXPECT_EQ(d.cell(slot, 1).allele1, 0);
    }
}

TEST(ReadPseudoOffspring, MalformedTextIsAnError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"0 1 100102 000000\r\n0 x 100100 000000\r\n",
         "p.txt, pseudo-offspring 2: 'x' is not the slot of a loaded parent"},
        {"0 9 100102 000000\r\n", "p.txt, pseudo-offspring 1: '9' is not the slot of a loaded parent"},
        {"0 -1 100102 000000\r\n", "p.txt, pseudo-offspring 1: '-1' is not the slot of a loaded parent"},
        {"0 1 10a102 000000\r\n", "p.txt, pseudo-offspring 1: '10a102' is not a genotype"},
        {"0 1 100102\r\n", "p.txt, pseudo-offspring 1: the record is incomplete"},
    };
    for (const auto& c : cases) {
        Pools pools({"100102", "102104"}, {});
        RecordSource source = textRecordSource("p.txt", c.text, false);
        const Status status = readPseudoOffspring(pools.data, source, 6);
        ASSERT_FALSE(status.ok()) << c.text;
        EXPECT_EQ(status.message(), c.message);
    }
}

}  // namespace
}  // namespace kivra
