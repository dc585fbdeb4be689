// How honest the confidence levels are on populations of known parentage that the program did not
// make (tests/support/known_pedigree.h): per number of loci, R replicate populations, each allocated
// with the critical values of its own parental simulation; the share of true parents among those
// flagged at 95% and 80%, the assignment rates, and the same for delta alone at the simulation's
// critical delta values.
//
// Usage: kivra_calibration_bench [--cli PATH] [--replicates R] [--loci 6,10,14] [--offspring N]
//            [--sampled N] [--unsampled N] [--iterations N] [--sexed] [--threads N]
//            [--error-rate E] [--model-error-rate E] [--work FOLDER]
// Defaults: the release kivra-cli beside this program, 60 replicates, loci 6,10,14, 250 offspring,
// 80 sampled and 20 unsampled parents (of each sex when sexed), 40 iterations of 250
// pseudo-offspring, errors 0.02 in the data and in the model.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/calibration_check.h"

namespace fs = std::filesystem;
using kivra::test::CalibrationTally;
using kivra::test::LevelTally;
using kivra::test::PedigreeDesign;

namespace {

struct Options {
    std::string cli;
    int replicates = 60;
    std::vector<int> loci{6, 10, 14};
    int offspring = 250, sampled = 80, unsampled = 20, iterations = 40, threads = 2;
    bool sexed = false;
    double errorRate = 0.02, modelErrorRate = -1;
    std::string work = "calibration-work";
};

int wholeNumber(const std::string& text, const char* option) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000) {
        std::cerr << option << ": '" << text << "' is not a whole number\n";
        std::exit(2);
    }
    return static_cast<int>(v);
}

Options parse(int argc, char** argv) {
    Options o;
    o.cli = fs::absolute(fs::path(argv[0]).parent_path() / ".." / "src" / "kivra-cli")
                .lexically_normal()
                .string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cli") {
            o.cli = value();
        } else if (a == "--replicates") {
            o.replicates = wholeNumber(value(), "--replicates");
        } else if (a == "--loci") {
            o.loci.clear();
            std::istringstream in(value());
            for (std::string n; std::getline(in, n, ',');) o.loci.push_back(wholeNumber(n, "--loci"));
        } else if (a == "--offspring") {
            o.offspring = wholeNumber(value(), "--offspring");
        } else if (a == "--sampled") {
            o.sampled = wholeNumber(value(), "--sampled");
        } else if (a == "--unsampled") {
            o.unsampled = wholeNumber(value(), "--unsampled");
        } else if (a == "--iterations") {
            o.iterations = wholeNumber(value(), "--iterations");
        } else if (a == "--threads") {
            o.threads = wholeNumber(value(), "--threads");
        } else if (a == "--sexed") {
            o.sexed = true;
        } else if (a == "--error-rate") {
            o.errorRate = std::atof(value().c_str());
        } else if (a == "--model-error-rate") {
            o.modelErrorRate = std::atof(value().c_str());
        } else if (a == "--work") {
            o.work = value();
        } else {
            std::cerr << "unknown option " << a << " (see the head of bench/calibration.cpp)\n";
            std::exit(2);
        }
    }
    return o;
}

double ratio(long long a, long long b) {
    return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
}

void line(const char* level, const char* rule, const LevelTally& t, long long named, long long offspring,
          const std::array<long long, 3>* with) {
    std::printf("  %-4s %-6s %8lld   %6.4f   %6.4f", level, rule, t.flagged, t.share(),
                ratio(t.flagged, named));
    if (with)
        std::printf("   %6.4f %6.4f %6.4f", ratio((*with)[0], offspring), ratio((*with)[1], offspring),
                    ratio((*with)[2], offspring));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    o.cli = fs::absolute(o.cli).string();
    if (!fs::exists(o.cli)) {
        std::cerr << o.cli << " not found (build the release preset, or give --cli)\n";
        return 1;
    }
    for (int loci : o.loci) {
        CalibrationTally total;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < o.replicates; ++r) {
            PedigreeDesign d;
            d.sexed = o.sexed;
            d.loci = loci;
            d.sampled = o.sampled;
            d.unsampled = o.unsampled;
            d.offspring = o.offspring;
            d.errorRate = o.errorRate;
            d.seed = 1000 * static_cast<std::uint64_t>(loci) + static_cast<std::uint64_t>(r) + 1;
            const fs::path folder = fs::path(o.work) / (std::to_string(loci) + "-" + std::to_string(r));
            fs::remove_all(folder);
            fs::create_directories(folder);
            try {
                total.add(kivra::test::calibratePopulation(d, o.iterations, o.cli, folder.string(), o.threads,
                                                           o.modelErrorRate));
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
                return 1;
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "\n== %s, %d loci: %d populations x %d offspring, %d sampled + %d unsampled parents%s, "
            "errors %g (model %g)\n",
            o.sexed ? "sexed" : "non-sexed", loci, o.replicates, o.offspring, o.sampled, o.unsampled,
            o.sexed ? " of each sex" : "", o.errorRate,
            o.modelErrorRate < 0 ? o.errorRate : o.modelErrorRate);
        std::printf(
            "  named parents %lld, share right %.4f; named in place of an unsampled parent %lld, "
            "left unflagged at 95%%: %.4f\n",
            total.named, ratio(total.namedRight, total.named), total.namedForUnsampled,
            1.0 - ratio(total.namedForUnsampledFlagged, total.namedForUnsampled));
        std::printf("  level rule   flagged   share    of named   offspring with 2 / 1 / 0 flagged\n");
        line("95%", "lod", total.lod[0], total.named, total.offspring, &total.offspringWith[0]);
        line("95%", "delta", total.delta[0], total.named, total.offspring, nullptr);
        line("80%", "lod", total.lod[1], total.named, total.offspring, &total.offspringWith[1]);
        line("80%", "delta", total.delta[1], total.named, total.offspring, nullptr);
        std::printf("  populations warned of more errors than simulated: %lld of %lld; %.1f s\n",
                    total.errorWarnings, total.populations, seconds);
    }
    return 0;
}
