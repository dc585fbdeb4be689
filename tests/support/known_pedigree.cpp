#include "support/known_pedigree.h"

#include <random>
#include <stdexcept>
#include <vector>

namespace kivra::test {
namespace {

constexpr int SmallestAllele = 120;
constexpr int Step = 2;

struct Genotype {
    std::vector<std::pair<int, int>> loci;
};

std::string token(int a, int b) {
    return std::to_string(a) + std::to_string(b);  // three digits each: sizes stay within 100..999
}

std::string record(const std::string& id, const Genotype& g) {
    std::string line = id;
    for (const auto& [a, b] : g.loci) line += " " + token(a, b);
    return line + "\n";
}

class Population {
  public:
    Population(const PedigreeDesign& d, std::mt19937_64& random) : design_(d), random_(random) {
        std::gamma_distribution<double> flat(1.0, 1.0);
        for (int l = 0; l < d.loci; ++l) {
            std::vector<double> weights(d.alleles);
            for (double& w : weights) w = flat(random_);
            frequencies_.emplace_back(weights.begin(), weights.end());
        }
    }

    Genotype parent() {
        Genotype g;
        for (auto& f : frequencies_) g.loci.emplace_back(size(f(random_)), size(f(random_)));
        return g;
    }

    Genotype child(const Genotype& a, const Genotype& b) {
        Genotype g;
        std::bernoulli_distribution coin(0.5);
        for (std::size_t l = 0; l < a.loci.size(); ++l) {
            const int fromA = coin(random_) ? a.loci[l].first : a.loci[l].second;
            const int fromB = coin(random_) ? b.loci[l].first : b.loci[l].second;
            g.loci.emplace_back(observed(fromA), observed(fromB));
        }
        return g;
    }

  private:
    static int size(int k) { return SmallestAllele + Step * k; }

    int observed(int allele) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        if (u(random_) >= design_.errorRate) return allele;
        const int units = u(random_) < 0.8 ? 1 : 2;
        return allele + (u(random_) < 0.5 ? -units : units) * Step;
    }

    const PedigreeDesign& design_;
    std::mt19937_64& random_;
    std::vector<std::discrete_distribution<int>> frequencies_;
};

// Identifiers: non-sexed P (sampled) and U (unsampled); sexed males M and N, females F and G.
const char* prefix(bool sexed, int pool, bool sampled) {
    static const char* const letters[3][2] = {{"P", "U"}, {"M", "N"}, {"F", "G"}};
    return letters[sexed ? 1 + pool : 0][sampled ? 0 : 1];
}

std::string id(const char* prefix, int n) {
    std::string digits = std::to_string(n);
    return prefix + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

}  // namespace

KnownPedigree generatePedigree(const PedigreeDesign& d) {
    if (d.alleles * Step + SmallestAllele + 2 * Step > 999 || d.sampled < 2 || d.offspring < 1)
        throw std::invalid_argument("pedigree design out of range");
    std::mt19937_64 random(d.seed);
    Population population(d, random);
    KnownPedigree k;
    for (int l = 0; l < d.loci; ++l) k.loci += "Loc" + std::to_string(l + 1) + "\n";

    // Per sex (one pool when non-sexed): the sampled parents first, then the unsampled ones.
    const int pools = d.sexed ? 2 : 1;
    const int size = d.sampled + d.unsampled;
    std::vector<std::vector<Genotype>> parents(pools);
    std::vector<std::vector<std::string>> names(pools);
    for (int s = 0; s < pools; ++s)
        for (int i = 0; i < size; ++i) {
            parents[s].push_back(population.parent());
            const bool sampled = i < d.sampled;
            names[s].push_back(id(prefix(d.sexed, s, sampled), i + 1));
            if (!sampled) continue;
            std::string& file = d.sexed ? (s == 0 ? k.males : k.females) : k.parents;
            file += record(names[s].back(), parents[s].back());
        }

    std::uniform_int_distribution<int> pick(0, size - 1);
    for (int o = 0; o < d.offspring; ++o) {
        int a = pick(random), b = pick(random);
        if (!d.sexed)
            while (b == a) b = pick(random);
        const Genotype& first = parents[0][a];
        const Genotype& second = parents[d.sexed ? 1 : 0][b];
        const std::string child = id("O", o + 1);
        k.offspringFile += record(child, population.child(first, second));
        auto known = [&](int s, int i) { return i < d.sampled ? names[s][i] : std::string(); };
        k.trueParents[child] = {known(0, a), known(d.sexed ? 1 : 0, b)};
    }
    return k;
}

std::string errorModelOption(double errorRate) {
    if (errorRate == 0.0) return "0,0,1,0,0";
    if (errorRate == 0.02) return "0.002,0.008,0.98,0.008,0.002";
    throw std::invalid_argument("no exact error model for this rate");
}

}  // namespace kivra::test
