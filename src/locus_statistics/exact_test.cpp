#include "locus_statistics/exact_test.h"

#include <array>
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
    explicit GeneSwapChain(const GenotypeCountTable& observed) : k_(observed.k), counts_(observed.counts) {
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
        // A count never goes past the number of individuals, so every count a step meets and the
        // count it moves to lie within the table.
        for (int by = -2; by <= 2; ++by) {
            if (by == 0) continue;
            std::vector<double>& ratios = logRatioOfChange_[byIndex(by)];
            ratios.assign(largest + 1, 0.0);
            for (std::size_t count = 0; count <= largest; ++count) {
                const long after = static_cast<long>(count) + by;
                if (after < 0 || after > static_cast<long>(largest)) continue;
                ratios[count] = logFactorial_[count] - logFactorial_[static_cast<std::size_t>(after)];
            }
            heterozygoteTerm_[byIndex(by)][0] = 0.0;
            heterozygoteTerm_[byIndex(by)][1] = by * Log2;
        }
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
    [[gnu::always_inline]] void step(ChainRandom& random) {
        const auto copies = static_cast<std::uint32_t>(genes_.size());
        const std::uint32_t a = random.below(copies);
        std::uint32_t b = random.below(copies - 2);
        b += static_cast<std::uint32_t>(b >= (a & ~1u)) *
             2;  // not a's individual (without a branch: taken half the time)
        const int ga = genes_[a], gb = genes_[b];
        if (ga == gb) return;
        const int oa = genes_[a ^ 1u], ob = genes_[b ^ 1u];
        genes_[a] = gb;
        genes_[b] = ga;
        if (oa == ob) return;  // the new genotypes are the old ones: the table stays
        double logRatio = 0.0;
        if (ga == ob && gb == oa) {  // two equal heterozygotes become two homozygotes
            change<-2>(logRatio, ga, oa);
            change<1>(logRatio, gb, oa);
            change<1>(logRatio, ga, ob);
        } else if (ga == oa && gb == ob) {  // two homozygotes become two equal heterozygotes
            change<-1>(logRatio, ga, oa);
            change<-1>(logRatio, gb, ob);
            change<2>(logRatio, gb, oa);
        } else {
            change<-1>(logRatio, ga, oa);
            change<-1>(logRatio, gb, ob);
            change<1>(logRatio, gb, oa);
            change<1>(logRatio, ga, ob);
        }
        logP_ += logRatio;
    }

  private:
    static constexpr double Log2 = 0.693147180559945309417;

    static constexpr std::size_t byIndex(int by) {
        return static_cast<std::size_t>(by < 0 ? by + 2 : by + 1);
    }

    // The cell's count moves by `by`: the log ratio gains log count! - log (count + by)! (from the
    // table of those differences), then by log 2 for a heterozygote (adding 0 for a homozygote leaves
    // the sum as it is, as the sum is never -0).
    template <int By>
    [[gnu::always_inline]] void change(double& logRatio, int x, int y) {
        long& count = counts_[cell_[static_cast<std::size_t>(x) * k_ + y]];
        logRatio += logRatioOfChange_[byIndex(By)][static_cast<std::size_t>(count)];
        logRatio += heterozygoteTerm_[byIndex(By)][x != y];
        count += By;
    }

    int k_;
    std::vector<long> counts_;
    std::vector<std::uint32_t> cell_;  // cell of genotype (x, y) at x k + y
    std::vector<int> genes_;
    std::vector<double> logFactorial_;
    std::array<std::vector<double>, 4>
        logRatioOfChange_;  // by -2, -1, +1, +2: at count c, log c! - log (c + by)!
    std::array<std::array<double, 2>, 4> heterozygoteTerm_{};  // by -2, -1, +1, +2: 0 and by log 2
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
    for (int s = 0; s < chain.dememorization; ++s) walk.step(random);
    long long notMoreLikely = 0;
    for (int b = 0; b < chain.batches; ++b) {
        walk.resynchronise();  // rounding must not build up over the run
        for (int s = 0; s < chain.batchSteps; ++s) {
            walk.step(random);
            if (walk.logP() <= observed + LogMargin) ++notMoreLikely;
        }
    }
    const long long counted = static_cast<long long>(chain.batches) * chain.batchSteps;
    return counted > 0 ? static_cast<double>(notMoreLikely) / static_cast<double>(counted) : 1.0;
}

}  // namespace kivra
