#include "simulation/pseudo_offspring.h"

#include <charconv>
#include <string>
#include <utility>

#include "input/genotype_token.h"
#include "simulation/observed_allele.h"

namespace kivra {
namespace {

int uncollectedCount(const ParentageData& data) {
    return data.uncollectedEnd - data.femaleEnd;
}

std::string recordText(const RecordSource& source, int record) {
    return source.path + ", pseudo-offspring " + std::to_string(record);
}

bool parseSlot(std::string_view token, int& slot) {
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), slot);
    return error == std::errc() && end == token.data() + token.size() && slot >= 0;
}

// Two different slots of a pool of n: a, then b, both drawn again while they are equal.
std::pair<int, int> drawTwoDifferent(int n, RandomSource& random) {
    int a = 0, b = 0;
    do {
        a = random.randomIndex(n);
        b = random.randomIndex(n);
    } while (a == b);
    return {a, b};
}

}  // namespace

void drawPseudoOffspring(int parent1, int parent2, const ParentageData& data, RandomSource& random,
                         DrawnRecords& drawn) {
    drawn.values.push_back(parent1);
    drawn.values.push_back(parent2);
    const Individual& first = data.at(parent1);
    const Individual& second = data.at(parent2);
    for (int l = 0; l < data.locusCount; ++l) {
        // A locus not in use makes the draws of the others (two bits, two fractions), whose alleles
        // nobody reads, and writes 2 x d zeros: on the whole ladder that a cumulative sequence keeps,
        // the place of its undefined cells holds a size.
        if (data.locusUsed[l] != 1) {
            random.skip(2 + 2 * RandomSource::DrawsPerFraction);
            drawn.values.push_back(0);
            drawn.values.push_back(0);
            continue;
        }
        const GenotypeCell& a = first.genotypes[l];
        const GenotypeCell& b = second.genotypes[l];
        const int j1 = random.randomBit() == 0 ? a.index1 : a.index2;
        const int j2 = random.randomBit() == 0 ? b.index1 : b.index2;
        const LocusModel& model = *data.locusModels[l];
        drawn.values.push_back(data.alleleLadder[l][drawObservedAllele(model, j1, random)]);
        drawn.values.push_back(data.alleleLadder[l][drawObservedAllele(model, j2, random)]);
    }
}

void writePseudoOffspring(int parent1, int parent2, const ParentageData& data, int tokenLength,
                          RandomSource& random, TextWriter& out) {
    DrawnRecords drawn;
    drawn.start(data.locusCount, 2);
    drawPseudoOffspring(parent1, parent2, data, random, drawn);
    writeDrawnPseudoOffspring(drawn, tokenLength / 2, out);
}

void produceCxC(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn) {
    const int nC = data.parentEnd;
    if (nC < 2) return;
    for (int k = 0; k < count; ++k) {
        const auto [a, b] = drawTwoDifferent(nC, random);
        drawPseudoOffspring(a, b, data, random, drawn);
    }
}

void produceCxU(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn) {
    const int nC = data.parentEnd, nU = uncollectedCount(data);
    if (nC < 1 || nU < 1) return;
    for (int k = 0; k < count; ++k) {
        const int a = random.randomIndex(nC);
        const int b = data.femaleEnd + random.randomIndex(nU);
        drawPseudoOffspring(a, b, data, random, drawn);
    }
}

void produceUxU(int count, const ParentageData& data, RandomSource& random, DrawnRecords& drawn) {
    const int nU = uncollectedCount(data);
    if (nU < 2) return;
    for (int k = 0; k < count; ++k) {
        const auto [a, b] = drawTwoDifferent(nU, random);
        drawPseudoOffspring(data.femaleEnd + a, data.femaleEnd + b, data, random, drawn);
    }
}

namespace {

using Producer = void (*)(int, const ParentageData&, RandomSource&, DrawnRecords&);

void produceText(Producer produce, int count, const ParentageData& data, int tokenLength,
                 RandomSource& random, TextWriter& out) {
    DrawnRecords drawn;
    drawn.start(data.locusCount, 2);
    produce(count, data, random, drawn);
    writeDrawnPseudoOffspring(drawn, tokenLength / 2, out);
}

}  // namespace

void produceCxC(int count, const ParentageData& data, int tokenLength, RandomSource& random,
                TextWriter& out) {
    produceText(produceCxC, count, data, tokenLength, random, out);
}

void produceCxU(int count, const ParentageData& data, int tokenLength, RandomSource& random,
                TextWriter& out) {
    produceText(produceCxU, count, data, tokenLength, random, out);
}

void produceUxU(int count, const ParentageData& data, int tokenLength, RandomSource& random,
                TextWriter& out) {
    produceText(produceUxU, count, data, tokenLength, random, out);
}

void replayPseudoOffspring(int locusCount, RandomSource& random) {
    random.discard(pseudoOffspringDraws(locusCount));
}

std::uint64_t pseudoOffspringDraws(int locusCount) {
    // Per locus two randomBit and two drawObservedAllele, each one randomFraction.
    const int perLocus = 2 + 2 * RandomSource::DrawsPerFraction;
    return static_cast<std::uint64_t>(locusCount < 0 ? 0 : locusCount) * static_cast<std::uint64_t>(perLocus);
}

void replayNonSexedClass(OriginDraw draw, int count, int collected, int uncollected, int locusCount,
                         RandomSource& random) {
    const bool twoCollected = draw == OriginDraw::TwoCollected,
               twoUncollected = draw == OriginDraw::TwoUncollected;
    if ((twoCollected && collected < 2) || (twoUncollected && uncollected < 2) ||
        (draw == OriginDraw::CollectedUncollected && (collected < 1 || uncollected < 1)) || count <= 0)
        return;
    const std::uint64_t transmissions = pseudoOffspringDraws(locusCount);
    if (draw == OriginDraw::CollectedUncollected) {
        // No redraw: every line makes the same number of draws.
        const auto parents = static_cast<std::uint64_t>(RandomSource::drawsPerIndex(collected) +
                                                        RandomSource::drawsPerIndex(uncollected));
        random.discard(static_cast<std::uint64_t>(count) * (parents + transmissions));
        return;
    }
    const int pool = twoCollected ? collected : uncollected;
    for (int k = 0; k < count; ++k) {
        (void)drawTwoDifferent(pool, random);
        random.discard(transmissions);
    }
}

Status checkNonSexedPools(int collected, int uncollected, int countCxC, int countCxU, int countUxU) {
    const std::string nC = std::to_string(collected), nU = std::to_string(uncollected);
    if (countCxC > 0 && collected < 2)
        return Status::error("The class C X C needs two different collected parents, but there are " + nC +
                             " collected parents");
    if (countCxU > 0 && (collected < 1 || uncollected < 1))
        return Status::error("The class C X U needs a collected and an uncollected parent, but there are " +
                             nC + " collected and " + nU + " uncollected parents");
    if (countUxU > 0 && uncollected < 2)
        return Status::error("The class U X U needs two different uncollected parents, but there are " + nU +
                             " uncollected parents");
    return {};
}

Status readPseudoOffspring(ParentageData& data, RecordSource& source, int tokenLength) {
    const int digits = tokenLength / 2;
    const int parents = data.individualCount;
    const TokenList& tokens = source.tokens();
    int slot = data.individualCount;
    for (int record = 1; !source.atEnd(); ++record) {
        if (slot >= MaxIndividuals)
            return Status::error(recordText(source, record) + ": more than " +
                                 std::to_string(MaxIndividuals) + " records in all");
        if (tokens.size() - source.position < static_cast<std::size_t>(2 + data.locusCount))
            return Status::error(recordText(source, record) + ": the record is incomplete");
        auto individual = std::make_unique<Individual>();
        individual->genotypes.assign(data.locusCount, GenotypeCell{});
        for (int* parent : {&individual->trueParent1, &individual->trueParent2}) {
            const std::string_view token = tokens[source.position++];
            if (!parseSlot(token, *parent) || *parent >= parents)
                return Status::error(recordText(source, record) + ": '" + std::string(token) +
                                     "' is not the slot of a loaded parent");
        }
        for (int l = 0; l < data.locusCount; ++l) {
            const std::string_view token = tokens[source.position++];
            if (!isValidGenotypeToken(token))
                return Status::error(recordText(source, record) + ": '" + std::string(token) +
                                     "' is not a genotype");
            if (data.locusUsed[l] != 1) continue;
            const AllelePair alleles = splitGenotypeToken(token, digits);
            individual->genotypes[l].allele1 = alleles.allele1;
            individual->genotypes[l].allele2 = alleles.allele2;
        }
        data.replaceIndividual(slot++, std::move(individual));
        data.individualCount = data.offspringEnd = slot;
    }
    return {};
}

}  // namespace kivra
