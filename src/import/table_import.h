#pragma once

#include <string>
#include <utility>
#include <vector>

#include "import/table_binning.h"
#include "import/table_layout.h"
#include "model/status.h"

namespace kivra {

// What `kivra-cli import` is asked to do.
struct ImportSettings {
    std::string table;
    std::string outDir;
    LayoutOptions layout;
    bool noHeader = false;  // the first row is data; loci are named L1, L2, ...
    bool bin = false;
    std::vector<std::pair<std::string, int>> units;  // --unit LOCUS=U
    AmbiguousSizes ambiguous = AmbiguousSizes::SetMissing;
    int digits = 0;  // 0: as many as the largest size needs
    std::vector<std::string> droppedLoci;
    bool dropIncompleteParents = false;
};

inline constexpr const char* ImportedLociFile = "loci.txt";
inline constexpr const char* ImportedParentsFile = "parents.txt";
inline constexpr const char* ImportedOffspringFile = "offspring.txt";
inline constexpr const char* ImportedMalesFile = "males.txt";
inline constexpr const char* ImportedFemalesFile = "females.txt";
inline constexpr const char* ImportedGenotypesFile = "genotypes.txt";
inline constexpr const char* BinningReportFile = "binning.tsv";

struct ImportedLocus {
    std::string name;
    int missing = 0;         // individuals without a genotype here
    std::vector<int> sizes;  // distinct sizes as written, ascending
    int unit = 0;            // binning unit, or the smallest distance of the sizes (0: fewer than two)
    bool binned = false;
    int movedSizes = 0;                    // distinct raw sizes that binning moved
    int rawSizes = 0;                      // distinct raw sizes
    std::vector<AmbiguousCall> ambiguous;  // genotypes binning set missing
    std::string binningLine;               // what binning did, in one line
    bool inStep = true;                    // the sizes pass the stepping check of a run
};

struct ImportReport {
    char delimiter = ',';
    bool longTable = false;                     // one row per individual and locus, pivoted
    std::vector<std::string> longTableColumns;  // individual, locus, allele(s)
    std::vector<std::string> leftOutColumns;    // of a long table
    bool latin1 = false;                        // the table was not UTF-8 and was read as Latin-1
    bool noHeader = false;
    int parents = 0, offspring = 0, unknownRole = 0, males = 0, females = 0;
    int incompleteUnknownRole = 0;  // rows of unknown role lacking a genotype
    int digits = 0;
    std::vector<ImportedLocus> loci;
    std::vector<std::string> droppedLoci, droppedParents;
    std::vector<std::string> writtenFiles;
};

// Reads a genotype table and writes the names-of-loci file and the genotype files into outDir; what
// the import did. On failure nothing is written and the message names what was refused.
Result<ImportReport> importTable(const ImportSettings& settings);

// What the command prints after an import: the summary on standard output, the warnings about
// loci a run would refuse on standard error.
std::string importSummary(const ImportSettings& settings, const ImportReport& report);
std::vector<std::string> importWarnings(const ImportSettings& settings, const ImportReport& report);

}  // namespace kivra
