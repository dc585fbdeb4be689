#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "locus_statistics/genotype_table.h"
#include "locus_statistics/hardy_weinberg.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The figures of one locus in one set of individuals; a figure that the data cannot give (no typed
// individual, a locus without heterozygosity for F_null, no test) is left out.
struct LocusStatistics {
    std::string locus;
    int k = 0;        // alleles
    int n = 0;        // typed individuals
    int missing = 0;  // individuals with a missing genotype
    std::optional<double> Ho, He, PIC;
    std::optional<double> NE_1P, NE_2P, NE_PP, NE_I, NE_SI;
    std::optional<double> HW_p;
    HardyWeinbergTest HW_test = HardyWeinbergTest::None;
    std::optional<double> F_null;
};

// Over the loci of a set: the non-exclusion probabilities multiplied over the loci, and the means of
// k, Ho and He, over the loci with a typed individual. n counts the individuals typed at every locus,
// missing those with a missing genotype at some locus.
struct CombinedStatistics {
    int n = 0;
    int missing = 0;
    std::optional<double> k, Ho, He;
    std::optional<double> NE_1P, NE_2P, NE_PP, NE_I, NE_SI;
};

// One set of individuals: the parents (males and females together), a sample, or the offspring.
struct GenotypeSetStatistics {
    std::string name;    // "parents", "sample", "offspring"
    std::string source;  // the file(s) it was read from, as reports name them
    int individuals = 0;
    std::vector<LocusStatistics> loci;
    CombinedStatistics combined;
    std::vector<LocusGenotypes> genotypes;  // per locus: sizes, copies, genotypes
};

struct StatisticsSettings {
    std::uint32_t seed = DefaultChainSeed;
    ExactTestChain chain;
    int threads = 0;  // threads of the Hardy-Weinberg tests; 0: all cores
    // The tests' threads end once the tests are done, rather than wait busy for the next loop of the
    // process: beside a simulation, whose workers need the cores and never loop on them.
    bool threadsEndWhenDone = false;
};

// One set of individuals of the loaded records: slots [range.begin, range.end), read from the files of
// sources (the first slot of each file and its path).
struct GenotypeSet {
    std::string name;
    RecordRange range;
    std::vector<SlotSource> sources;
    std::string source() const;  // "a.txt", or "a.txt and b.txt"
};

// The statistics of a set at every locus of data (all loci below locusCount). Throws std::bad_alloc when
// memory runs out.
Status computeSetStatistics(const ParentageData& data, const GenotypeSet& set,
                            const StatisticsSettings& settings, GenotypeSetStatistics& out);
// The statistics of several sets, their Hardy-Weinberg tests shared out over the threads together.
Status computeSetsStatistics(const ParentageData& data, const std::vector<GenotypeSet>& sets,
                             const StatisticsSettings& settings, std::vector<GenotypeSetStatistics>& out);

// A locus worth a look before it is used: a likely null allele (F_null above 0.05) or a departure from
// Hardy-Weinberg proportions (HW_p below 0.05 divided by the number of loci).
inline constexpr double NullAlleleFlagLevel = 0.05;
inline constexpr double HardyWeinbergFlagLevel = 0.05;

struct LocusFlags {
    bool nullAllele = false;
    bool hardyWeinberg = false;
    bool any() const { return nullAllele || hardyWeinberg; }
};

LocusFlags locusFlags(const LocusStatistics& locus, int locusCount);
// The flags as the tables name them: "F_null", "HW", "F_null HW", or empty.
std::string flagText(const LocusFlags& flags);
double hardyWeinbergFlagThreshold(int locusCount);

}  // namespace kivra
