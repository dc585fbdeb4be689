#include "locus_statistics/exact_test.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "locus_statistics/chain_random.h"

namespace kivra {
namespace {

// Probabilities of tables compare in logarithms, within this margin: sums of the same terms in another
// order differ by rounding, and tables of equal probability must count as no more likely.
constexpr double LogMargin = 1e-7;

constexpr double Log2 = 0.693147180559945309417;

// A cell's count is kept as its place in the chain's table of terms: the row of the count, among the
// homozygotes' rows or the heterozygotes'. A row holds, for a change of the count by -2 ... +2 in
// turn, the two terms the change adds to the log ratio of a step: log count! - log (count + by)!, then
// by log 2 for a heterozygote (0 for a homozygote); a change by 0 adds 0 and 0. Then, for the first
// cell of a step (by -2, -1 or 0), the log ratio after its two terms: (0 + the first) + the second.
constexpr std::uint32_t RowLength = 16;
constexpr std::uint32_t column(int by) {
    return static_cast<std::uint32_t>(by + 2) * 2;
}
constexpr std::uint32_t firstCellColumn(int by) {
    return 10 + static_cast<std::uint32_t>(by + 2);
}

// The changes a step makes to its four cells (see GeneSwapChain::step): where the change's terms lie
// in a row, and how far the cell's place then moves from there (modulo 2^32) to the row of its new
// count.
struct CellChanges {
    std::array<std::uint32_t, 4> column;
    std::array<std::uint32_t, 4> placeChange;
};

// By kind of step: bits 0 and 1 count the ways the genotypes stay (ga = gb, oa = ob), bit 2 two equal
// heterozygotes become two homozygotes (the first two cells are one), bit 3 two homozygotes become two
// equal heterozygotes (the last two cells are one). Bits 2 and 3 never meet where the genotypes
// change.
constexpr std::array<CellChanges, 16> changesByKind() {
    std::array<CellChanges, 16> changes{};
    for (unsigned kind = 0; kind < 16; ++kind) {
        std::array<int, 4> by = {-1, -1, 1, 1};
        if (kind & 3u)
            by = {0, 0, 0, 0};
        else if (kind & 4u)
            by = {-2, 0, 1, 1};
        else if (kind & 8u)
            by = {-1, -1, 2, 0};
        for (std::size_t c = 0; c < 4; ++c) {
            changes[kind].column[c] = c == 0 ? firstCellColumn(by[c]) : column(by[c]);
            changes[kind].placeChange[c] =
                static_cast<std::uint32_t>(by[c]) * RowLength - changes[kind].column[c];
        }
    }
    return changes;
}
constexpr std::array<CellChanges, 16> ChangesByKind = changesByKind();

// The 2n gene copies of the sample, two per individual, and the genotype table they make.
class GeneSwapChain {
  public:
    explicit GeneSwapChain(const GenotypeCountTable& observed) : k_(observed.k) {
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j <= i; ++j)
                for (long c = 0; c < observed.at(i, j); ++c) {
                    genes_.push_back(i);
                    genes_.push_back(j);
                }
        const std::size_t largest = genes_.size() / 2 + 2;
        logFactorial_.resize(largest + 1);
        for (std::size_t a = 0; a <= largest; ++a)
            logFactorial_[a] = std::lgamma(static_cast<double>(a) + 1.0);
        // A count never goes past the number of individuals, so every count a step meets and the
        // count it moves to lie within the table.
        heterozygotes_ = static_cast<std::uint32_t>((largest + 1) * RowLength);
        terms_.assign(2 * static_cast<std::size_t>(heterozygotes_), 0.0);
        for (std::size_t count = 0; count <= largest; ++count)
            for (int by = -2; by <= 2; ++by) {
                const long after = static_cast<long>(count) + by;
                if (by == 0 || after < 0 || after > static_cast<long>(largest)) continue;
                const double ratio = logFactorial_[count] - logFactorial_[static_cast<std::size_t>(after)];
                for (std::uint32_t heterozygote = 0; heterozygote < 2; ++heterozygote) {
                    double* row = &terms_[heterozygote * heterozygotes_ + count * RowLength];
                    const double term = heterozygote ? by * Log2 : 0.0;
                    row[column(by)] = ratio;
                    row[column(by) + 1] = term;
                    if (by < 0) row[firstCellColumn(by)] = (0.0 + ratio) + term;
                }
            }
        places_.resize(observed.counts.size());
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j <= i; ++j)
                places_[GenotypeCountTable::index(i, j)] =
                    firstPlace(i, j) + static_cast<std::uint32_t>(observed.at(i, j)) * RowLength;
        placeOf_.resize(static_cast<std::size_t>(k_) * k_);
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j < k_; ++j)
                placeOf_[static_cast<std::size_t>(i) * k_ + j] = &places_[GenotypeCountTable::index(i, j)];
        for (int i = 0; i < k_; ++i) rowOf_.push_back(&placeOf_[static_cast<std::size_t>(i) * k_]);
        logP_ = logProbability();
    }

    long individuals() const { return static_cast<long>(genes_.size() / 2); }

    // The logarithm of the table's probability, up to a constant of the allele counts.
    double logProbability() const {
        double logP = 0.0;
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j <= i; ++j) {
                const long a = (places_[GenotypeCountTable::index(i, j)] - firstPlace(i, j)) / RowLength;
                logP -= logFactorial_[static_cast<std::size_t>(a)];
                if (i != j) logP += static_cast<double>(a) * Log2;
            }
        return logP;
    }
    double logP() const { return logP_; }
    void resynchronise() { logP_ = logProbability(); }

    // Runs `steps` steps, handing the log probability of the table after each to `seen`.
    template <class Seen>
    [[gnu::always_inline]] void run(int steps, ChainRandom& random, Seen&& seen) {
        // Locals rather than members over the loop: the stores to the places and gene copies (ints)
        // would otherwise make the compiler reload every int member after each of them.
        ChainRandom draws = random;
        const Arrays arrays{genes_.data(), rowOf_.data(), terms_.data(),
                            static_cast<std::uint32_t>(genes_.size())};
        double logP = logP_;
        for (int s = steps; s > 0; --s) {
            step(arrays, draws, logP);
            seen(logP);
        }
        logP_ = logP;
        random = draws;
    }

  private:
    using Place = std::uint32_t;

    struct Arrays {
        int* genes;
        Place* const* const* rowOf;
        const double* terms;
        std::uint32_t copies;
    };

    // The place of a count of 0 of genotype (i, j).
    Place firstPlace(int i, int j) const { return i == j ? 0 : heterozygotes_; }

    // Two gene copies of two different individuals change places (needs two individuals): genotypes
    // (ga, oa) and (gb, ob) become (gb, oa) and (ga, ob), so cells (ga, oa) and (gb, ob) lose one and
    // cells (gb, oa) and (ga, ob) gain one, in that order. Where two of the cells are one, the first
    // of them changes by the sum and the other by 0; where the genotypes stay (ga = gb or oa = ob)
    // every change is by 0. A change by 0 adds +0 twice to the log ratio, which leaves it as it is
    // (the sum is never -0), and writes back the count it read: the step runs without a branch,
    // which the copies' alleles would send either way at random.
    [[gnu::always_inline]] static void step(const Arrays& t, ChainRandom& random, double& logP) {
        const std::uint32_t a = random.below(t.copies);
        std::uint32_t b = random.below(t.copies - 2);
        b += static_cast<std::uint32_t>(b >= (a & ~1u)) * 2;  // not a's individual
        const int ga = t.genes[a], gb = t.genes[b];
        const int oa = t.genes[a ^ 1u], ob = t.genes[b ^ 1u];
        t.genes[a] = gb;
        t.genes[b] = ga;
        Place* const* rowA = t.rowOf[ga];
        Place* const* rowB = t.rowOf[gb];
        Place* const cellA = rowA[oa];
        Place* const cellB = rowB[ob];
        Place* const cellC = rowB[oa];
        Place* const cellD = rowA[ob];
        // (gb, oa) is (ga, oa) exactly when ga = gb, and (gb, ob) exactly when oa = ob. A sum rather
        // than bits: fewer instructions.
        const unsigned kind = static_cast<unsigned>(cellC == cellA) + static_cast<unsigned>(cellC == cellB) +
                              4 * static_cast<unsigned>(cellA == cellB) +
                              8 * static_cast<unsigned>(cellC == cellD);
        const CellChanges& changes = ChangesByKind[kind];
        // The four places are read before any is written, so that the step never waits for its own
        // writes. Where two cells are one and the count changes, the second of them changes by 0
        // (its terms are 0 and 0 whatever place it read) and is written first: cell B before A, D
        // before C. Where the genotypes stay, every cell writes back the place it read.
        const Place atA = *cellA + changes.column[0], atB = *cellB + changes.column[1];
        const Place atC = *cellC + changes.column[2], atD = *cellD + changes.column[3];
        double logRatio = t.terms[atA];  // 0 and the first cell's two terms
        logRatio += t.terms[atB];
        logRatio += t.terms[atB + 1];
        logRatio += t.terms[atC];
        logRatio += t.terms[atC + 1];
        logRatio += t.terms[atD];
        logRatio += t.terms[atD + 1];
        *cellB = atB + changes.placeChange[1];
        *cellD = atD + changes.placeChange[3];
        *cellA = atA + changes.placeChange[0];
        *cellC = atC + changes.placeChange[2];
        logP += logRatio;
    }

    int k_;
    std::uint32_t heterozygotes_ = 0;  // the first place of the heterozygotes' rows
    std::vector<double> terms_;        // rows of the homozygotes' counts 0 ... n + 2, then the heterozygotes'
    std::vector<Place> places_;        // place of each cell's count in the table of terms
    std::vector<Place*> placeOf_;      // place of genotype (x, y) at x k + y
    std::vector<Place* const*> rowOf_;  // placeOf_ of genotypes (x, 0 ...) by x
    std::vector<int> genes_;
    std::vector<double> logFactorial_;
    double logP_ = 0.0;
};

}  // namespace

long GenotypeCountTable::individuals() const {
    return std::accumulate(counts.begin(), counts.end(), 0L);
}

std::vector<long> GenotypeCountTable::alleleCopies() const {
    std::vector<long> copies(static_cast<std::size_t>(k), 0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j) {
            copies[i] += at(i, j);
            copies[j] += at(i, j);
        }
    return copies;
}

double exactTestPValue(const GenotypeCountTable& table, std::uint64_t seed, const ExactTestChain& chain) {
    if (table.k < 2 || table.individuals() < 2) return 1.0;
    GeneSwapChain walk(table);
    ChainRandom random(seed);
    const double observed = walk.logP();
    const double limit = observed + LogMargin;
    walk.run(chain.dememorization, random, [](double) {});
    long long notMoreLikely = 0;
    for (int b = 0; b < chain.batches; ++b) {
        walk.resynchronise();  // rounding must not build up over the run
        walk.run(chain.batchSteps, random, [&](double logP) { notMoreLikely += logP <= limit; });
    }
    const long long counted = static_cast<long long>(chain.batches) * chain.batchSteps;
    return counted > 0 ? static_cast<double>(notMoreLikely) / static_cast<double>(counted) : 1.0;
}

}  // namespace kivra
