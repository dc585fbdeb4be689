#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace kivra::cli {

struct LociOptions {
    std::string parents, males, females, sample, offspring, loci;
    std::string out = "Locus statistics.tsv";
    std::optional<std::string> seed;
};

CLI::App* addLociCommand(CLI::App& app, LociOptions& options);

// Computes the locus statistics of the files, prints the short table on out and writes the per-locus
// table and the allele frequencies; messages go to err.
int runLoci(const LociOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
