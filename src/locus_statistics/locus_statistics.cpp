#include "locus_statistics/locus_statistics.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

#include "locus_statistics/chain_random.h"
#include "locus_statistics/diversity.h"
#include "locus_statistics/exclusion.h"
#include "model/parallel_tasks.h"

namespace kivra {
namespace {

// Every figure of a locus but the Hardy-Weinberg test.
LocusStatistics locusStatistics(const std::string& name, const LocusGenotypes& genotypes) {
    LocusStatistics s;
    s.locus = name;
    s.k = genotypes.alleleCount();
    s.n = genotypes.typed;
    s.missing = genotypes.missing;
    if (s.n == 0) return s;
    const std::vector<double> p = genotypes.frequencies();
    s.Ho = observedHeterozygosity(genotypes);
    s.He = expectedHeterozygosity(genotypes);
    s.PIC = polymorphicInformationContent(p);
    const NonExclusion ne = nonExclusion(p);
    s.NE_1P = ne.firstParent;
    s.NE_2P = ne.secondParent;
    s.NE_PP = ne.parentPair;
    s.NE_I = ne.identity;
    s.NE_SI = ne.sibIdentity;
    s.F_null = nullAlleleFrequency(*s.Ho, *s.He);
    return s;
}

void multiply(std::optional<double>& product, const std::optional<double>& factor) {
    if (factor) product = product.value_or(1.0) * *factor;
}

CombinedStatistics combine(const std::vector<LocusStatistics>& loci) {
    CombinedStatistics c;
    double k = 0, ho = 0, he = 0;
    int typedLoci = 0;
    for (const LocusStatistics& l : loci) {
        if (l.n == 0) continue;
        ++typedLoci;
        k += l.k;
        ho += *l.Ho;
        he += *l.He;
        multiply(c.NE_1P, l.NE_1P);
        multiply(c.NE_2P, l.NE_2P);
        multiply(c.NE_PP, l.NE_PP);
        multiply(c.NE_I, l.NE_I);
        multiply(c.NE_SI, l.NE_SI);
    }
    if (typedLoci > 0) {
        c.k = k / typedLoci;
        c.Ho = ho / typedLoci;
        c.He = he / typedLoci;
    }
    return c;
}

// The tests of every locus of every set in one loop, so that the threads share them all: each chain
// has its own seed, so the values do not depend on the threads.
void testHardyWeinberg(std::vector<GenotypeSetStatistics>& sets, const StatisticsSettings& settings) {
    std::vector<std::pair<int, int>> tests;  // (set, locus)
    for (std::size_t k = 0; k < sets.size(); ++k)
        for (std::size_t l = 0; l < sets[k].loci.size(); ++l)
            tests.emplace_back(static_cast<int>(k), static_cast<int>(l));
    const int count = static_cast<int>(tests.size());
    // The chains take about the same time each.
    const int threads =
        threadsForEqualTasks(settings.threads > 0 ? settings.threads : omp_get_max_threads(), count);
    auto test = [&](int t) {
        GenotypeSetStatistics& set = sets[tests[t].first];
        LocusStatistics& s = set.loci[tests[t].second];
        const HardyWeinbergResult hw = hardyWeinbergTest(
            set.genotypes[tests[t].second], chainSeed(settings.seed, s.locus, set.name), settings.chain);
        s.HW_test = hw.test;
        s.HW_p = hw.p;
    };
    if (!settings.threadsEndWhenDone) {
        throwIfFailed(parallelLoop(threads, count, 1, test));
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    throwIfFailed(runSideBySide(std::max(1, std::min(threads, count)), [&](int) -> Status {
        TaskFailures own;
        for (int t = next++; t < count && !failed; t = next++) {
            own.run([&] { test(t); });
            if (own.failed()) failed = true;
        }
        return own.first();
    }));
}

// Every figure of a set but the Hardy-Weinberg tests.
Status describeSet(const ParentageData& data, const GenotypeSet& set, GenotypeSetStatistics& out) {
    out = GenotypeSetStatistics{};
    out.name = set.name;
    out.source = set.source();
    if (Status st = countLocusGenotypes(data, set.range, set.sources, out.genotypes); !st) return st;
    for (int l = 0; l < data.locusCount; ++l)
        out.loci.push_back(locusStatistics(data.locusNames[l], out.genotypes[l]));
    out.combined = combine(out.loci);
    for (int slot = set.range.begin; slot < set.range.end; ++slot) {
        const Individual& individual = data.at(slot);
        if (individual.isSeparator()) continue;
        ++out.individuals;
        bool complete = true;
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& cell = individual.genotypes[l];
            if (cell.allele1 == 0 || cell.allele2 == 0) complete = false;
        }
        ++(complete ? out.combined.n : out.combined.missing);
    }
    return {};
}

}  // namespace

std::string GenotypeSet::source() const {
    std::string text;
    for (std::size_t k = 0; k < sources.size(); ++k)
        text += (k == 0 ? "" : k + 1 == sources.size() ? " and " : ", ") + sources[k].path;
    return text;
}

Status computeSetStatistics(const ParentageData& data, const GenotypeSet& set,
                            const StatisticsSettings& settings, GenotypeSetStatistics& out) {
    std::vector<GenotypeSetStatistics> sets;
    if (Status st = computeSetsStatistics(data, {set}, settings, sets); !st) return st;
    out = std::move(sets.front());
    return {};
}

Status computeSetsStatistics(const ParentageData& data, const std::vector<GenotypeSet>& sets,
                             const StatisticsSettings& settings, std::vector<GenotypeSetStatistics>& out) {
    out.assign(sets.size(), GenotypeSetStatistics{});
    for (std::size_t k = 0; k < sets.size(); ++k)
        if (Status st = describeSet(data, sets[k], out[k]); !st) return st;
    testHardyWeinberg(out, settings);
    return {};
}

double hardyWeinbergFlagThreshold(int locusCount) {
    return HardyWeinbergFlagLevel / (locusCount > 0 ? locusCount : 1);
}

LocusFlags locusFlags(const LocusStatistics& locus, int locusCount) {
    LocusFlags f;
    f.nullAllele = locus.F_null && *locus.F_null > NullAlleleFlagLevel;
    f.hardyWeinberg = locus.HW_p && *locus.HW_p < hardyWeinbergFlagThreshold(locusCount);
    return f;
}

std::string flagText(const LocusFlags& flags) {
    std::string text;
    if (flags.nullAllele) text = "F_null";
    if (flags.hardyWeinberg) text += std::string(text.empty() ? "" : " ") + "HW";
    return text;
}

}  // namespace kivra
