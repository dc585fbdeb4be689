#include "simulation/sexed/sexed_iteration.h"

#include <algorithm>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/allocation_passes.h"
#include "allocation/transmission_matrices.h"
#include "model/text_writer.h"
#include "simulation/allele_ladder.h"
#include "simulation/parent_generation.h"
#include "simulation/pseudo_offspring.h"
#include "simulation/sexed/sexed_pool.h"
#include "simulation/sexed/sexed_producers.h"

namespace kivra {

namespace {

std::string generatedText(const DrawnRecords& drawn, int digits) {
    std::string text;
    TextWriter out(text);
    writeGeneratedIndividuals(drawn, digits, out);
    return text;
}

// The generated parts of the pool, in the order MC, FC, MU, FU.
struct GeneratedParents {
    DrawnRecords drawn[4];
    std::string text[4];
    bool generated[4] = {};
};

// Drawn records go into the table as their values; their texts are made only where the files keep
// them (a loci set's last iteration) or where reading them would refuse a record, for its message.
void drawGeneratedParents(SexedRun& run, bool texts, GeneratedParents& g) {
    const SexedRunFacts& facts = run.facts;
    const bool um = run.generatesUncollectedMales(), uf = run.generatesUncollectedFemales();
    if (!run.parental) {
        drawIndividuals(facts.sizeCM, run.shape, run.pseudoMales.cumulative, run.random, g.drawn[0]);
        drawIndividuals(facts.sizeCF, run.shape, run.pseudoFemales.cumulative, run.random, g.drawn[1]);
    }
    if (um) drawIndividuals(facts.sizeUM, run.shape, run.uncollectedMales.cumulative, run.random, g.drawn[2]);
    if (uf)
        drawIndividuals(facts.sizeUF, run.shape, run.uncollectedFemales.cumulative, run.random, g.drawn[3]);
    const bool generated[4] = {!run.parental, !run.parental, um, uf};
    for (int k = 0; k < 4; ++k) g.generated[k] = generated[k];
    if (texts)
        for (int k = 0; k < 4; ++k)
            if (g.generated[k]) g.text[k] = generatedText(g.drawn[k], run.shape.alleleDigits);
}

// The collected (or generated pseudo-collected) parents, then the uncollected ones.
Status placeParents(SexedRun& run, GeneratedParents& g, ParentageData& d) {
    const SexedSimulationPaths& paths = run.settings.paths;
    RecordSource collectedMales = run.collectedMales, collectedFemales = run.collectedFemales;
    collectedMales.position = 0;
    collectedFemales.position = 0;
    const std::string* partPaths[4] = {&paths.pseudoCollectedMales, &paths.pseudoCollectedFemales,
                                       &paths.uncollectedMales, &paths.uncollectedFemales};
    SexedPoolPart parts[4];
    for (int k = 0; k < 4; ++k) parts[k] = {nullptr, &g.drawn[k], *partPaths[k], &g.text[k]};
    if (run.parental) {
        parts[0] = {&collectedMales, nullptr, {}, nullptr, &run.parsedMales};
        parts[1] = {&collectedFemales, nullptr, {}, nullptr, &run.parsedFemales};
    }
    return placeSexedPool(d, parts[0], parts[1], g.generated[2] ? &parts[2] : nullptr,
                          g.generated[3] ? &parts[3] : nullptr);
}

void keepParentTexts(GeneratedParents& g, SexedIterationWork& w) {
    const SexedOutputFiles::Id ids[4] = {
        SexedOutputFiles::PseudoCollectedMales, SexedOutputFiles::PseudoCollectedFemales,
        SexedOutputFiles::UncollectedMales, SexedOutputFiles::UncollectedFemales};
    for (int k = 0; k < 4; ++k)
        if (g.generated[k]) w.generated.emplace_back(ids[k], std::move(g.text[k]));
}

Status placePoolOnLadder(const LociSetWrites& writes, ParentageData& d) {
    if (writes.rebuildLadder) {
        AlleleCatalogue pool;
        if (Status st = countCatalogue(d, 0, d.individualCount, pool); !st) return st;
        sortCatalogue(pool, d.locusCount);
        if (Status st = buildAlleleLadder(d, pool); !st) return st;
        for (int l = 0; l < d.locusCount; ++l)
            d.unitDistances[l] = d.locusUsed[l] == 1 ? unitDistanceOf(d.alleleLadder[l]) : 0;
    }
    // Otherwise every step of a cumulative sequence runs on the whole ladder of the set-up, the loci
    // not yet in the sequence included (their cells are undefined, at the place of size 0).
    return assignPositions(d, d.alleleLadder, "allele ladder");
}

// Production matrices, then the pseudo-offspring of every class, placed on the ladder.
Status drawPseudoOffspring(SexedRun& run, bool texts, SexedIterationWork& w) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& d = *w.data;
    const ErrorModel production = ErrorModel::nonUniform(s.pMinus2, s.pMinus1, s.pFocal, s.pPlus1, s.pPlus2);
    if (s.keepTransmission && w.iteration == 0) {
        TextWriter out(w.productionMatrices);
        out.text("PSEUDO-OFFSPRING PRODUCTION").endl(2);
        buildAndPrintLocusModels(d, d.alleleLadder, production, out);
    } else {
        buildLocusModels(d, d.alleleLadder, production);
    }
    DrawnRecords offspring;
    offspring.start(d.locusCount, 2);
    offspring.values.reserve(static_cast<std::size_t>(std::max(run.facts.produced(), 0)) * offspring.width());
    w.classEnd = produceSexedPseudoOffspring(run.facts.classCounts, d, run.random, offspring);
    std::string offspringText;
    auto writeOffspringText = [&] {
        TextWriter out(offspringText);
        writeDrawnPseudoOffspring(offspring, d.alleleDigits, out);
    };
    if (texts) writeOffspringText();
    if (!appendDrawnPseudoOffspring(d, offspring)) {
        if (offspringText.empty()) writeOffspringText();
        RecordSource readBack = textRecordSource(s.paths.pseudoOffspring, offspringText, false);
        if (Status st = readPseudoOffspring(d, readBack, 2 * d.alleleDigits); !st) return st;
    }
    if (texts) w.generated.emplace_back(SexedOutputFiles::PseudoOffspring, std::move(offspringText));
    w.poolEnd = d.uncollectedFemaleEnd;
    return extendPositions(d, d.alleleLadder, "allele ladder");
}

}  // namespace

Status produceIteration(SexedRun& run, const LociSetWrites& writes, SexedIterationWork& w) {
    const bool texts = w.iteration == run.settings.iterations - 1;
    GeneratedParents parents;
    drawGeneratedParents(run, texts, parents);
    if (!w.data) w.data = std::make_unique<ParentageData>();
    shapeRunTable(run.shape, *w.data);
    if (Status st = placeParents(run, parents, *w.data); !st) return st;
    if (texts) keepParentTexts(parents, w);
    if (Status st = placePoolOnLadder(writes, *w.data); !st) return st;
    return drawPseudoOffspring(run, texts, w);
}

void allocateIteration(const SexedRun& run, SexedIterationWork& w) {
    const SexedSimulationSettings& s = run.settings;
    ParentageData& d = *w.data;
    const int begin = d.uncollectedFemaleEnd;
    const int end = w.classEnd[SexedClassCount - 1];
    PairLayout layout = simulationLayout(d, true, begin, end);
    layout.trackRunnerUp = layout.scoreParents = w.scoresParents;
    w.allocationMatrices.clear();
    TextWriter matricesOut(w.allocationMatrices);
    const bool printMatrices = s.keepTransmission && w.iteration == 0;
    if (printMatrices) matricesOut.text("PSEUDO-OFFSPRING ALLOCATION").endl(2);
    allocateTwoPasses(d, layout, d.alleleLadder, printMatrices ? &matricesOut : nullptr, 1);

    w.service.clear();
    // About a thousand characters a trace at ten loci: made in place, without the text moving as it grows.
    if (s.writeServiceFile)
        w.service.reserve(static_cast<std::size_t>(std::max(end - begin, 0)) *
                          (256 + 96 * static_cast<std::size_t>(std::max(d.locusCount, 0))));
    TextWriter serviceOut = s.writeServiceFile ? TextWriter(w.service) : TextWriter();
    const int tokenLength = 2 * d.alleleDigits;
    w.allocations.reserve(end - begin);
    w.evidence.assign(end - begin, AllocationEvidence{});
    for (int o = begin; o < end; ++o) {
        const Individual& offspring = d.at(o);
        SexedAllocation a;
        a.candidateCount = offspring.candidateCount;
        a.trueMale = offspring.trueParent1;
        a.trueFemale = offspring.trueParent2;
        if (offspring.candidateCount > 0) {
            a.male = offspring.candidatePairs[0];
            a.female = offspring.candidatePairs[1];
            PairOffsets offsets;
            const PairEvaluation e = evaluatePairOffsets(serviceOut, d, offspring, s.maxOffsetTolerance,
                                                         tokenLength, ParentLabels::MaleFemale, offsets);
            a.maleAllocated = e.exceeded1 == 0;
            a.femaleAllocated = e.exceeded2 == 0;
            w.evidence[o - begin] = allocationEvidence(d, offspring, offsets, true);
        }
        w.allocations.push_back(a);
    }
}

void replayIteration(SexedRun& run) {
    const SexedRunFacts& facts = run.facts;
    const int loci = run.shape.locusCount;
    if (!run.parental) {
        replayGeneratedIndividuals(facts.sizeCM, loci, run.random);
        replayGeneratedIndividuals(facts.sizeCF, loci, run.random);
    }
    if (run.generatesUncollectedMales()) replayGeneratedIndividuals(facts.sizeUM, loci, run.random);
    if (run.generatesUncollectedFemales()) replayGeneratedIndividuals(facts.sizeUF, loci, run.random);
    const std::array<int, 4>& pools = run.poolSizes;  // MC, FC, MU, FU
    for (int k = 0; k < SexedClassCount; ++k) {
        const auto c = static_cast<SexedClass>(k);
        const int males = c == SexedClass::MCxFC || c == SexedClass::MCxFU ? pools[0] : pools[2];
        const int females = c == SexedClass::MCxFC || c == SexedClass::MUxFC ? pools[1] : pools[3];
        // The male's slot, the female's slot, then the transmissions: the same draws for every line.
        const std::uint64_t line = static_cast<std::uint64_t>(RandomSource::drawsPerIndex(males) +
                                                              RandomSource::drawsPerIndex(females)) +
                                   pseudoOffspringDraws(loci);
        if (facts.classCounts[k] > 0)
            run.random.discard(static_cast<std::uint64_t>(facts.classCounts[k]) * line);
    }
}

void countLastIteration(const ParentageData& last, const std::array<int, SexedClassCount>& classEnd,
                        AlleleCatalogue& offspring, AlleleCatalogue& table) {
    offspring = AlleleCatalogue{};
    table = AlleleCatalogue{};
    (void)countCatalogue(last, last.uncollectedFemaleEnd, classEnd[SexedClassCount - 1], offspring);
    sortCatalogue(offspring, last.locusCount);
    (void)countCatalogue(last, 0, classEnd[SexedClassCount - 1], table);
    sortCatalogue(table, last.locusCount);
}

}  // namespace kivra
