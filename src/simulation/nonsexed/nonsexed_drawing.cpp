#include "simulation/nonsexed/nonsexed_drawing.h"

#include <algorithm>
#include <sstream>

#include "alleles/catalogue.h"
#include "alleles/unit_distance.h"
#include "allocation/transmission_matrices.h"
#include "model/text_writer.h"
#include "simulation/allele_ladder.h"
#include "simulation/parent_generation.h"
#include "simulation/pseudo_offspring.h"

namespace kivra {

NonSexedDrawing::NonSexedDrawing(const NonSexedSimulationSettings& settings, int digits,
                                 const ClassCounts& counts, int collectedCount)
    : settings_(settings),
      digits_(digits),
      counts_(counts),
      collectedCount_(collectedCount),
      random_(settings.seed) {}

NonSexedDrawing::NonSexedDrawing(const NonSexedSimulationSettings& settings, const NonSexedDrawing& prepared)
    : settings_(settings),
      digits_(prepared.digits_),
      counts_(prepared.counts_),
      collectedCount_(prepared.collectedCount_),
      random_(settings.seed),
      collectedParents_(prepared.collectedParents_),
      pseudoCollectedSample_(prepared.pseudoCollectedSample_),
      uncollectedSample_(prepared.uncollectedSample_),
      ladder_(prepared.ladder_) {}

std::unique_ptr<ParentageData> NonSexedDrawing::emptyTable(const LociSet& set) const {
    auto t = std::make_unique<ParentageData>();
    shapeTable(set, *t);
    return t;
}

void NonSexedDrawing::shapeTable(const LociSet& set, ParentageData& t) const {
    t.locusCount = static_cast<int>(settings_.locusNames.size());
    for (int l = 0; l < t.locusCount; ++l) t.locusNames[l] = settings_.locusNames[l];
    t.locusUsed = set.used;
    t.alleleDigits = digits_;
}

Status NonSexedDrawing::loadFrequencies(const LociSet& usable, const std::string& path,
                                        AlleleCatalogue& cumulative) {
    const auto sample = emptyTable(usable);
    TokenCache files;
    RecordSource source;
    if (Status s = openRecordSource(path, true, source, files); !s) return s;
    if (Status s = loadSample(*sample, source, 2 * digits_); !s) return s;
    if (Status s = countCatalogue(*sample, 0, sample->individualCount, cumulative); !s) return s;
    return cumulativeFrequencies(*sample, cumulative, path);
}

Status NonSexedDrawing::prepare(const LociSet& usable) {
    if (settings_.parental) {
        TokenCache files;
        RecordSource source;
        if (Status s = openRecordSource(settings_.parentsFile, true, source, files); !s) return s;
        collectedParents_ = source;
    } else if (Status s =
                   loadFrequencies(usable, settings_.pseudoCollectedSampleFile, pseudoCollectedSample_);
               !s) {
        return s;
    }
    if (settings_.uncollectedEstimate != 0)
        return loadFrequencies(usable, settings_.uncollectedSampleFile, uncollectedSample_);
    return {};
}

std::string NonSexedDrawing::text(const DrawnRecords& drawn, bool pseudoOffspring) const {
    std::string text;
    TextWriter out(text);
    if (pseudoOffspring)
        writeDrawnPseudoOffspring(drawn, digits_, out);
    else
        writeGeneratedIndividuals(drawn, digits_, out);
    return text;
}

// Generated parents go into the table as their values; only records that reading their text would
// refuse are read from the text, for its message.
Status NonSexedDrawing::placeGenerated(const DrawnRecords& drawn, const std::string& path,
                                       std::string& written, ParentageData& t, int& slot) const {
    if (appendGeneratedIndividuals(t, drawn, slot)) {
        slot += drawn.count();
        return {};
    }
    if (written.empty()) written = text(drawn, false);
    RecordSource source = textRecordSource(path, written, true);
    return appendRecords(t, source, RecordKind::Parental, slot);
}

void NonSexedDrawing::replay(bool rebuildLadder) {
    const NonSexedSimulationSettings& s = settings_;
    const int loci = static_cast<int>(s.locusNames.size());
    long long collected = collectedCount_;
    if (!s.parental) {
        collected = individualsFor(std::max(collectedCount_, 2));
        replayGeneratedIndividuals(std::max(collectedCount_, 2), loci, random_);
    }
    long long uncollected = 0;
    if (s.uncollectedEstimate != 0) {
        const double size = rebuildLadder ? std::max(s.uncollectedEstimate, 2.0) : s.uncollectedEstimate;
        uncollected = individualsFor(size);
        replayGeneratedIndividuals(size, loci, random_);
    }
    const int nC = static_cast<int>(collected), nU = static_cast<int>(uncollected);
    replayNonSexedClass(OriginDraw::TwoCollected, counts_.cc, nC, nU, loci, random_);
    replayNonSexedClass(OriginDraw::CollectedUncollected, counts_.cu, nC, nU, loci, random_);
    replayNonSexedClass(OriginDraw::TwoUncollected, counts_.uu, nC, nU, loci, random_);
}

// Parents: the real or generated (pseudo-)collected parents, then the uncollected parents. Their
// texts are made only where the files keep them: the last iteration of a loci set.
Status NonSexedDrawing::drawParents(bool rebuildLadder, IterationJob& job) {
    const NonSexedSimulationSettings& s = settings_;
    ParentageData& t = *job.table;
    const bool texts = job.lastOfSet;
    DrawnRecords pseudoCollected, uncollectedParents;
    if (!s.parental)
        drawIndividuals(std::max(collectedCount_, 2), t, pseudoCollectedSample_, random_, pseudoCollected);
    const bool uncollected = s.uncollectedEstimate != 0;
    if (uncollected) {
        const double size = rebuildLadder ? std::max(s.uncollectedEstimate, 2.0) : s.uncollectedEstimate;
        drawIndividuals(size, t, uncollectedSample_, random_, uncollectedParents);
    }
    if (texts && !s.parental) job.pseudoCollectedText = text(pseudoCollected, false);
    if (texts && uncollected) job.uncollectedText = text(uncollectedParents, false);
    int slot = 0;
    if (s.parental) {
        if (Status st = parsedParents_.append(t, *collectedParents_, slot); !st) return st;
    } else if (Status st = placeGenerated(pseudoCollected, s.paths.pseudoCollectedParents,
                                          job.pseudoCollectedText, t, slot);
               !st) {
        return st;
    }
    t.parentEnd = t.femaleEnd = slot;
    if (uncollected)
        if (Status st =
                placeGenerated(uncollectedParents, s.paths.uncollectedParents, job.uncollectedText, t, slot);
            !st)
            return st;
    t.uncollectedEnd = t.offspringEnd = t.individualCount = slot;
    return {};
}

// The ladder and the parents' places on it.
Status NonSexedDrawing::placeParentsOnLadder(bool rebuildLadder, ParentageData& t) const {
    if (rebuildLadder) {
        AlleleCatalogue parents;
        if (Status st = countCatalogue(t, 0, t.individualCount, parents); !st) return st;
        sortCatalogue(parents, t.locusCount);
        if (Status st = buildAlleleLadder(t, parents); !st) return st;
    } else {
        t.alleleLadder = ladder_;
    }
    if (Status st = assignPositions(t, t.alleleLadder, "allele ladder"); !st) return st;
    for (int l = 0; l < t.locusCount; ++l)
        t.unitDistances[l] = t.locusUsed[l] == 1 ? unitDistanceOf(t.alleleLadder[l]) : 0;
    return {};
}

// Production matrices, then the pseudo-offspring of the three classes, placed on the ladder.
Status NonSexedDrawing::drawPseudoOffspring(IterationJob& job) {
    const NonSexedSimulationSettings& s = settings_;
    ParentageData& t = *job.table;
    const ErrorModel production = ErrorModel::nonUniform(s.pMinus2, s.pMinus1, s.pFocal, s.pPlus1, s.pPlus2);
    if (job.printMatrices) {
        job.productionMatrices.clear();
        TextWriter out(job.productionMatrices);
        out.text("PSEUDO-OFFSPRING PRODUCTION").endl(2);
        buildAndPrintLocusModels(t, t.alleleLadder, production, out);
    } else {
        buildLocusModels(t, t.alleleLadder, production);
    }
    DrawnRecords offspring;
    offspring.start(t.locusCount, 2);
    offspring.values.reserve(static_cast<std::size_t>(std::max(counts_.total(), 0)) * offspring.width());
    produceCxC(counts_.cc, t, random_, offspring);
    produceCxU(counts_.cu, t, random_, offspring);
    produceUxU(counts_.uu, t, random_, offspring);
    if (job.lastOfSet) job.pseudoOffspringText = text(offspring, true);
    if (!appendDrawnPseudoOffspring(t, offspring)) {
        if (job.pseudoOffspringText.empty()) job.pseudoOffspringText = text(offspring, true);
        RecordSource pseudoOffspring =
            textRecordSource(s.paths.pseudoOffspring, job.pseudoOffspringText, false);
        if (Status st = readPseudoOffspring(t, pseudoOffspring, 2 * digits_); !st) return st;
    }
    t.offspringEnd = t.individualCount;
    return extendPositions(t, t.alleleLadder, "allele ladder");
}

// The allele catalogues of the offspring and of the whole table, kept for the last iteration's files.
Status NonSexedDrawing::keepLastIterationCatalogues(IterationJob& job) const {
    const ParentageData& t = *job.table;
    job.catalogues = std::make_unique<IterationJob::Catalogues>();
    AlleleCatalogue& offspringCatalogue = job.catalogues->offspring;
    if (Status st = countCatalogue(t, t.uncollectedEnd, t.offspringEnd, offspringCatalogue); !st) return st;
    sortCatalogue(offspringCatalogue, t.locusCount);
    if (Status st = countCatalogue(t, 0, t.offspringEnd, job.catalogues->table); !st) return st;
    sortCatalogue(job.catalogues->table, t.locusCount);
    return {};
}

Status NonSexedDrawing::draw(const LociSet& set, int iteration, bool rebuildLadder, IterationJob& job) {
    job.table = tables_->take();
    shapeTable(set, *job.table);
    job.lociSet = set.ordinal;
    job.iteration = iteration;
    job.counts = counts_;
    if (Status st = drawParents(rebuildLadder, job); !st) return st;
    if (Status st = placeParentsOnLadder(rebuildLadder, *job.table); !st) return st;
    if (Status st = drawPseudoOffspring(job); !st) return st;
    if (job.lastOfSet) return keepLastIterationCatalogues(job);
    return {};
}

}  // namespace kivra
