#include "cli/loci.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "app/exit_codes.h"
#include "app/option_values.h"
#include "app/simulation_start.h"
#include "cli/allocate.h"
#include "command_line/help_formatter.h"
#include "command_line/help_text.h"
#include "input/input_errors.h"
#include "locus_statistics/genotype_sets.h"
#include "locus_statistics/statistics_tables.h"
#include "locus_statistics/terminal_table.h"
#include "model/result_file.h"

namespace kivra::cli {

using namespace command_line;
namespace {

constexpr std::string_view LociHelp =
    "How informative each locus is, from the genotypes of the parents (--parents, or --males and "
    "--females taken together) or of an allele-frequency sample (--sample), and of the offspring as a "
    "second block when --offspring is given. Per locus: k alleles, n typed individuals, missing "
    "genotypes, observed (Ho) and expected (He, unbiased, Nei 1978) heterozygosity, the polymorphic "
    "information content (PIC, Botstein et al. 1980), the non-exclusion probabilities for the first "
    "parent (NE_1P), the second parent when the other is known (NE_2P), a parent pair (NE_PP), "
    "identity (NE_I) and sib identity (NE_SI) (Jamieson & Taylor 1997, as used by Marshall et al. "
    "1998), the Hardy-Weinberg p-value (HW_p: exact test by Markov chain, Guo & Thompson 1992; the "
    "chi-square test with pooled classes above 5000 typed individuals, HW_test says which) and the "
    "null-allele frequency estimated from Ho and He (F_null, Summers & Amos 1997). A last row "
    "\"combined\" gives the products of the non-exclusion probabilities over the loci and the mean k, Ho "
    "and He.";

constexpr std::string_view LociOutputHelp =
    "The per-locus table goes to --out (default \"Locus statistics.tsv\" in the current folder) and the "
    "allele frequencies (locus, size, count, frequency: the frequencies the simulations draw from) to "
    "\"Allele frequencies.tsv\" beside it: UTF-8, tab-separated, one header line. The terminal shows a "
    "short table; a locus is flagged when F_null is above 0.05 or HW_p below 0.05 divided by the number "
    "of loci. The same --seed gives the same p-values.";

}  // namespace

CLI::App* addLociCommand(CLI::App& app, LociOptions& o) {
    CLI::App* cmd = app.add_subcommand(
        "loci", "Per-locus statistics: diversity, non-exclusion probabilities, Hardy-Weinberg, null alleles");
    setSynopsis(*cmd, {"(--parents FILE | --males FILE --females FILE | --sample FILE) --loci FILE "
                       "[--offspring FILE] [--out FILE] [--seed N]"});
    auto* parents = cmd->add_option("--parents", o.parents, "Parents file")->type_name("FILE");
    auto* males =
        cmd->add_option("--males", o.males, "Male parents file (with --females)")->type_name("FILE");
    auto* females =
        cmd->add_option("--females", o.females, "Female parents file (with --males)")->type_name("FILE");
    auto* sample = cmd->add_option("--sample", o.sample, "Allele-frequency sample file")->type_name("FILE");
    parents->excludes(males)->excludes(females)->excludes(sample);
    sample->excludes(males)->excludes(females);
    males->needs(females);
    females->needs(males);
    cmd->add_option("--loci", o.loci, "Names of loci file")->type_name("FILE")->required();
    cmd->add_option("--offspring", o.offspring, "Offspring file: its statistics as a second block")
        ->type_name("FILE");
    cmd->add_option("--out", o.out,
                    "Per-locus table (default \"Locus statistics.tsv\"); \"Allele frequencies.tsv\" is "
                    "written beside it")
        ->type_name("FILE");
    cmd->add_option("--seed", o.seed, "Seed of the Hardy-Weinberg test's Markov chains (default 1)")
        ->type_name("N");
    cmd->footer(helpFooter({LociHelp, LociOutputHelp, InputFilesHelp, ExitStatusHelp}));
    cmd->callback([&o, cmd] {
        if (!cmd->count("--parents") && !cmd->count("--males") && !cmd->count("--sample"))
            throw CLI::RequiredError("--parents, --males/--females or --sample");
        if (o.out.empty()) throw CLI::ValidationError("--out must name a file");
    });
    return cmd;
}

namespace {

// The seed and the paths of the two tables; a usage failure when they do not fit.
Result<StatisticsSettings> lociSettings(const LociOptions& o) {
    StatisticsSettings settings;
    if (o.seed) {
        const std::optional<std::uint32_t> value = parseSeed(*o.seed);
        if (!value)
            return Failure{FailureKind::Usage, "--seed: '" + shownToken(*o.seed) +
                                                   "' is not a whole number from 0 to 4294967295"};
        settings.seed = *value;
    }
    if (std::filesystem::path(o.out).filename() == AlleleFrequenciesFileName)
        return Failure{FailureKind::Usage, std::string("--out: the per-locus table cannot be \"") +
                                               AlleleFrequenciesFileName +
                                               "\", the allele frequencies are written there"};
    settings.threads = threadsFrom(0);
    return settings;
}

// The per-locus table and the allele frequencies, written and moved into place.
Status writeLociTables(const std::vector<GenotypeSetStatistics>& sets, const std::filesystem::path& tablePath,
                       const std::filesystem::path& frequencyPath, ResultFile& table,
                       ResultFile& frequencies) {
    for (auto [file, path] : {std::pair{&table, &tablePath}, std::pair{&frequencies, &frequencyPath}}) {
        errno = 0;
        file->open(path->string());
        if (!file->isOpen()) return writeFailure(path->string(), errno);
    }
    writeLocusStatisticsTable(table.writer(), sets);
    writeAlleleFrequencyTable(frequencies.writer(), sets);
    return commitResultFiles({&table, &frequencies}, {});
}

// The statistics of the genotype sets: the tables written, each set's table on out, warnings on err.
Status lociStatistics(const LociOptions& o, std::ostream& out, std::ostream& err) {
    const Result<StatisticsSettings> settings = lociSettings(o);
    if (!settings) return settings.failure();
    GenotypeSetFiles files;
    files.lociFile = o.loci;
    files.parentsFile = o.parents;
    files.malesFile = o.males;
    files.femalesFile = o.females;
    files.sampleFile = o.sample;
    files.offspringFile = o.offspring;
    std::vector<GenotypeSetStatistics> sets;
    std::vector<std::string> warnings;
    if (Status st = computeLocusStatistics(files, settings.value(), sets, &warnings); !st) return st;
    for (const std::string& w : warnings) err << w << '\n';

    const std::filesystem::path tablePath(o.out);
    ResultFile table, frequencies;
    if (Status st = writeLociTables(sets, tablePath, tablePath.parent_path() / AlleleFrequenciesFileName,
                                    table, frequencies);
        !st)
        return st;
    for (std::size_t k = 0; k < sets.size(); ++k)
        out << (k ? "\n" : "") << terminalTable(sets[k], settings->seed);
    out << "\nWritten: " << table.path() << ", " << frequencies.path() << '\n';
    return {};
}

}  // namespace

int runLoci(const LociOptions& o, std::ostream& out, std::ostream& err) {
    return reportEnd(lociStatistics(o, out, err), out, err);
}

}  // namespace kivra::cli
