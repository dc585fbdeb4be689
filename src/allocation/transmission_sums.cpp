/*
 * Adds up, for each parent and locus, the matrix cells by which its two alleles give an offspring
 * allele. One overload fills a caller's row store for the offspring's defined loci only; the other
 * fills the table inside the data for all loci.
 */
#include <algorithm>

#include "allocation/pair_search.h"
#include "allocation/pair_search_steps.h"

namespace kivra {

using pairsearch::isDefined;

void computeTransmissions(const ParentageData& data, const Individual& offspring, int parentBegin,
                          int parentEnd, TransmissionSums& s) {
    s.parentBegin = parentBegin;
    s.parentCount = std::max(parentEnd - parentBegin, 0);
    s.loci.clear();
    for (int l = 0; l < data.locusCount; ++l)
        if (isDefined(offspring.genotypes[l])) s.loci.push_back(l);
    const std::size_t count = static_cast<std::size_t>(s.parentCount);
    s.made.resize(std::max<std::size_t>(1, 2 * s.loci.size() * count));
    s.first.resize(s.loci.size());
    s.second.resize(s.loci.size());
    s.rowNumbers.assign(2 * s.loci.size(), -1);
    for (std::size_t k = 0; k < s.loci.size(); ++k) {
        const int l = s.loci[k];
        const GenotypeCell& o = offspring.genotypes[l];
        // Two rows per locus, one after the other: with 10 parents, k = 1 has t1 at 20 and t2 at
        // 30. The pointers kept below lead into made, so they hold only until it is resized.
        double* t1 = s.made.data() + 2 * k * count;
        double* t2 = t1 + count;
        transmissionRow(data, l, o.index1, parentBegin, s.parentCount, t1);
        transmissionRow(data, l, o.index2, parentBegin, s.parentCount, t2);
        s.first[k] = t1;
        s.second[k] = t2;
    }
}

void computeTransmissions(ParentageData& data, const Individual& offspring, int parentBegin, int parentEnd) {
    const auto loci = static_cast<std::size_t>(std::max(data.locusCount, 0));
    // Counted from parent 0, because entries are placed by p itself and not by p - parentBegin.
    const auto needed = static_cast<std::size_t>(std::max(parentEnd, 0)) * loci;
    if (data.transmissions.size() < needed) data.transmissions.resize(needed);
    for (int p = parentBegin; p < parentEnd; ++p) {
        for (int l = 0; l < data.locusCount; ++l) {
            const GenotypeCell& c = data.individuals[p]->genotypes[l];
            const GenotypeCell& o = offspring.genotypes[l];
            ParentageData::Transmissions& t =
                data.transmissions[static_cast<std::size_t>(p) * loci + static_cast<std::size_t>(l)];
            // A missing offspring genotype gets fixed values, and its allele positions are not
            // looked up.
            if (o.allele1 == 0 && o.allele2 == 0) {
                t = {1.0, 0.5};
                continue;
            }
            // The sums are not halved: without errors, a parent with two copies of the allele gets
            // 2, with one copy 1, with none 0.
            const LocusModel& m = *data.locusModels[l];
            t = {m.at(c.index2, o.index1) + m.at(c.index1, o.index1),
                 m.at(c.index2, o.index2) + m.at(c.index1, o.index2)};
        }
    }
}

}  // namespace kivra
