#include "locus_statistics/exact_test.h"

#include <cmath>
#include <numeric>

#include "locus_statistics/chain_random.h"

namespace kivra {
namespace {

// Probabilities of tables compare in logarithms, within this margin: sums of the same terms in another
// order differ by rounding, and tables of equal probability must count as no more likely.
constexpr double LogMargin = 1e-7;

// The 2n gene copies of the sample, two per individual, and the genotype table they make.
class GeneSwapChain {
  public:
    GeneSwapChain(const GenotypeCountTable& observed, std::uint64_t seed)
        : k_(observed.k), counts_(observed.counts), random_(seed) {
        cell_.resize(static_cast<std::size_t>(k_) * k_);
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j < k_; ++j)
                cell_[static_cast<std::size_t>(i) * k_ + j] =
                    static_cast<std::uint32_t>(GenotypeCountTable::index(i, j));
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
        logP_ = logProbability();
    }

    long individuals() const { return static_cast<long>(genes_.size() / 2); }

    // The logarithm of the table's probability, up to a constant of the allele counts.
    double logProbability() const {
        double logP = 0.0;
        for (int i = 0; i < k_; ++i)
            for (int j = 0; j <= i; ++j) {
                const long a = counts_[GenotypeCountTable::index(i, j)];
                logP -= logFactorial_[static_cast<std::size_t>(a)];
                if (i != j) logP += static_cast<double>(a) * Log2;
            }
        return logP;
    }
    double logP() const { return logP_; }
    void resynchronise() { logP_ = logProbability(); }

    // Two gene copies of two different individuals change places (needs two individuals): genotypes
    // (ga, oa) and (gb, ob) become (gb, oa) and (ga, ob). The cells change in that order, a cell named
    // twice changing once by the sum, and the log ratio adds up in the same order whatever the case.
    void step() {
        const auto copies = static_cast<std::uint32_t>(genes_.size());
        const std::uint32_t a = random_.below(copies);
        std::uint32_t b = random_.below(copies - 2);
        if (b >= (a & ~1u)) b += 2;  // not a's individual
        const int ga = genes_[a], gb = genes_[b];
        if (ga == gb) return;
        const int oa = genes_[a ^ 1u], ob = genes_[b ^ 1u];
        genes_[a] = gb;
        genes_[b] = ga;
        if (oa == ob) return;  // the new genotypes are the old ones: the table stays
        double logRatio = 0.0;
        if (ga == ob && gb == oa) {  // two equal heterozygotes become two homozygotes
            change(logRatio, ga, oa, -2);
            change(logRatio, gb, oa, +1);
            change(logRatio, ga, ob, +1);
        } else if (ga == oa && gb == ob) {  // two homozygotes become two equal heterozygotes
            change(logRatio, ga, oa, -1);
            change(logRatio, gb, ob, -1);
            change(logRatio, gb, oa, +2);
        } else {
            change(logRatio, ga, oa, -1);
            change(logRatio, gb, ob, -1);
            change(logRatio, gb, oa, +1);
            change(logRatio, ga, ob, +1);
        }
        logP_ += logRatio;
    }

  private:
    static constexpr double Log2 = 0.693147180559945309417;

    void change(double& logRatio, int x, int y, int by) {
        long& count = counts_[cell_[static_cast<std::size_t>(x) * k_ + y]];
        const long after = count + by;
        logRatio +=
            logFactorial_[static_cast<std::size_t>(count)] - logFactorial_[static_cast<std::size_t>(after)];
        if (x != y) logRatio += by * Log2;
        count = after;
    }

    int k_;
    std::vector<long> counts_;
    std::vector<std::uint32_t> cell_;  // cell of genotype (x, y) at x k + y
    std::vector<int> genes_;
    std::vector<double> logFactorial_;
    ChainRandom random_;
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
    GeneSwapChain walk(table, seed);
    const double observed = walk.logP();
    for (int s = 0; s < chain.dememorization; ++s) walk.step();
    long long notMoreLikely = 0;
    for (int b = 0; b < chain.batches; ++b) {
        walk.resynchronise();  // rounding must not build up over the run
        for (int s = 0; s < chain.batchSteps; ++s) {
            walk.step();
            if (walk.logP() <= observed + LogMargin) ++notMoreLikely;
        }
    }
    const long long counted = static_cast<long long>(chain.batches) * chain.batchSteps;
    return counted > 0 ? static_cast<double>(notMoreLikely) / static_cast<double>(counted) : 1.0;
}

}  // namespace kivra
