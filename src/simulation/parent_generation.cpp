#include "simulation/parent_generation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "input/genotype_token.h"

namespace kivra {
namespace {

// The first slot whose cumulative frequency reaches u. The frequencies never decrease (the slots
// past the last filled one hold its 1), so the slot is found by halving.
int drawSlot(const std::array<float, MaxAllelesPerLocus>& cumulative, double u) {
    const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), u,
                                     [](float c, double value) { return c < value; });
    if (at == cumulative.end()) return MaxAllelesPerLocus - 1;  // not reached: u is below 1
    return static_cast<int>(at - cumulative.begin());
}

}  // namespace

long long individualsFor(double count) {
    if (!(count > 0)) return 0;
    const double rounded = std::ceil(count);
    const double most = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<long long>(rounded < most ? rounded : most);
}

void replayGeneratedIndividuals(double count, int locusCount, RandomSource& random) {
    const auto fractions = static_cast<std::uint64_t>(individualsFor(count)) *
                           static_cast<std::uint64_t>(locusCount < 0 ? 0 : locusCount) * 2;
    random.discard(fractions * static_cast<std::uint64_t>(RandomSource::DrawsPerFraction));
}

Status loadSample(ParentageData& data, RecordSource& source, int tokenLength) {
    data.alleleDigits = tokenLength / 2;
    source.separatorsAllowed = true;
    int slot = 0;
    const Status status = appendRecords(data, source, RecordKind::Parental, slot);
    data.parentEnd = data.femaleEnd = data.uncollectedEnd = data.uncollectedFemaleEnd = data.offspringEnd =
        data.individualCount = slot;
    return status;
}

std::string sampleWithoutAlleleMessage(const std::string& samplePath, const std::string& locusName) {
    return "Sample file " + samplePath + " has no allele at locus " + locusName;
}

Status cumulativeFrequencies(const ParentageData& data, AlleleCatalogue& catalogue,
                             const std::string& samplePath) {
    for (int l = 0; l < data.locusCount; ++l) {
        auto& counts = catalogue.alleleCounts[l];
        if (data.locusUsed[l] != 1) {
            counts.fill(0.0f);
            continue;
        }
        double defined = 0;
        for (float c : counts) defined += c;
        if (defined == 0) return Status::error(sampleWithoutAlleleMessage(samplePath, data.locusNames[l]));
        double running = 0;
        for (float& c : counts) {
            running += c;
            c = static_cast<float>(running / defined);
        }
    }
    return {};
}

void drawIndividuals(double count, const ParentageData& data, const AlleleCatalogue& cumulative,
                     RandomSource& random, DrawnRecords& drawn) {
    drawn.start(data.locusCount, 0);
    const long long individuals = individualsFor(count);
    drawn.values.reserve(static_cast<std::size_t>(individuals) * drawn.width());
    for (long long i = 0; i < individuals; ++i)
        for (int l = 0; l < data.locusCount; ++l) {
            if (data.locusUsed[l] != 1) {  // the draws of the two copies, whose alleles nobody reads
                random.skip(2 * RandomSource::DrawsPerFraction);
                drawn.values.push_back(0);
                drawn.values.push_back(0);
                continue;
            }
            for (int copy = 0; copy < 2; ++copy) {
                const double u = random.randomFraction();
                drawn.values.push_back(cumulative.alleleValues[l][drawSlot(cumulative.alleleCounts[l], u)]);
            }
        }
}

void generateIndividuals(double count, const ParentageData& data, const AlleleCatalogue& cumulative,
                         int tokenLength, RandomSource& random, TextWriter& out) {
    DrawnRecords drawn;
    drawIndividuals(count, data, cumulative, random, drawn);
    writeGeneratedIndividuals(drawn, tokenLength / 2, out);
}

}  // namespace kivra
