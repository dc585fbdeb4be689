#include "cli/import.h"

#include <CLI/CLI.hpp>

#include "app/exit_codes.h"
#include "cli/allocate.h"
#include "command_line/help_formatter.h"
#include "input/input_errors.h"

namespace kivra::cli {

using namespace command_line;
namespace {

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const std::size_t comma = list.find(',', start);
        items.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// "Ssa85=4,Ssa197=2".
Result<std::vector<std::pair<std::string, int>>> parseUnits(const std::string& list) {
    std::vector<std::pair<std::string, int>> units;
    for (const std::string& item : splitList(list)) {
        const std::size_t eq = item.find('=');
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (eq == 0 || eq == std::string::npos || value.empty() || value.size() > 3 ||
            value.find_first_not_of("0123456789") != std::string::npos)
            return Failure{FailureKind::Usage, "--unit: '" + shownToken(item) +
                                                   "' is not LOCUS=U with a whole number of base pairs U"};
        units.emplace_back(item.substr(0, eq), std::stoi(value));
    }
    return units;
}

// The options that say which columns hold what.
void addColumnOptions(CLI::App& cmd, ImportOptions& o) {
    cmd.add_flag("--no-header", o.noHeader,
                 "The first row is data: loci are named L1, L2, ... in column order and the other columns "
                 "are named by number (--role-column 2)");
    cmd.add_option("--id-column", o.idColumn, "Column of the identifiers (default: the first column)")
        ->type_name("NAME");
    cmd.add_option("--role-column", o.roleColumn,
                   "Column telling parent (parent, P) from offspring (offspring, O): writes parents.txt and "
                   "offspring.txt instead of genotypes.txt")
        ->type_name("NAME");
    cmd.add_option("--sex-column", o.sexColumn,
                   "Column of the parents' sex (M, male, 1 / F, female, 2): also writes males.txt and "
                   "females.txt; without a role column every row is a parent")
        ->type_name("NAME");
    cmd.add_option("--ignore-columns", o.ignoreColumns, "Columns that are no locus, NAME[,NAME...]")
        ->type_name("NAMES");
}

// The options that say how the sizes are read and written.
void addSizeOptions(CLI::App& cmd, ImportOptions& o) {
    auto* bin = cmd.add_flag(
        "--bin", o.bin, "Bin raw sizes of each locus onto a ladder of one repeat unit; writes binning.tsv");
    cmd.add_option("--unit", o.units,
                   "Repeat unit of binned loci, LOCUS=U[,LOCUS=U...], U from 2 to 999 (default: the unit of "
                   "2 to 6 that best explains the sizes)")
        ->type_name("LOCUS=U,...")
        ->needs(bin);
    cmd.add_option("--ambiguous", o.ambiguous,
                   "A binned size half way between two rungs: missing sets its genotype missing and lists "
                   "it (default), refuse refuses the table")
        ->type_name("missing|refuse")
        ->check(CLI::IsMember({"missing", "refuse"}).description(""))
        ->needs(bin);
    cmd.add_option("--missing", o.missing,
                   "Codes of a missing allele, CODE[,CODE...] (default: 0,-9,NA,?; an empty cell and 0 are "
                   "always missing)")
        ->type_name("CODES");
    cmd.add_option("--digits", o.digits,
                   "Digits of every allele written, 1 to 4 (default: as the largest size needs)")
        ->type_name("N")
        ->check(CLI::Range(1, 4).description(""));
}

// The settings of the import from the options.
Result<ImportSettings> importSettings(const ImportOptions& o) {
    ImportSettings s;
    s.table = o.table;
    s.outDir = o.out;
    s.noHeader = o.noHeader;
    s.layout.idColumn = o.idColumn;
    s.layout.roleColumn = o.roleColumn;
    s.layout.sexColumn = o.sexColumn;
    s.layout.ignoredColumns = splitList(o.ignoreColumns);
    if (o.missingGiven) s.layout.missing.codes = splitList(o.missing);
    s.bin = o.bin;
    s.ambiguous = o.ambiguous == "refuse" ? AmbiguousSizes::Refuse : AmbiguousSizes::SetMissing;
    auto units = parseUnits(o.units);
    if (!units) return units.failure();
    s.units = std::move(units.value());
    s.digits = o.digits;
    s.droppedLoci = splitList(o.dropLoci);
    s.dropIncompleteParents = o.dropIncompleteParents;
    return s;
}

}  // namespace

CLI::App* addImportCommand(CLI::App& app, ImportOptions& o) {
    CLI::App* cmd = app.add_subcommand(
        "import", "Turn a genotype table (CSV, semicolon, tab or blank separated) into KIVRA's input files");
    setSynopsis(
        *cmd, {"TABLE --out FOLDER [--no-header] [--id-column NAME] [--role-column NAME] [--sex-column NAME] "
               "[--ignore-columns NAMES] [--bin [--unit LOCUS=U,...] [--ambiguous missing|refuse]] "
               "[--missing CODES] [--digits N] [--drop-locus NAMES] [--drop-incomplete-parents]"});
    cmd->add_option("TABLE", o.table,
                    "Genotype table: a header row, then one row per individual (or per individual and locus)")
        ->type_name("")
        ->required();
    cmd->add_option("--out", o.out, "Folder for the files written (created when missing)")
        ->type_name("FOLDER")
        ->required();
    addColumnOptions(*cmd, o);
    addSizeOptions(*cmd, o);
    cmd->add_option("--drop-locus", o.dropLoci, "Leave out these loci, NAME[,NAME...]")->type_name("NAMES");
    cmd->add_flag("--drop-incomplete-parents", o.dropIncompleteParents,
                  "Leave out parents lacking a genotype at some locus (every such row of a table without "
                  "role or sex column)");
    cmd->footer(
        "Loci are found from the header: two columns per locus (Ssa85a, Ssa85b / Ssa85_1, Ssa85_2 /\n"
        "Ssa85, Ssa85.1) or one column per locus with cells like 152/160, 152-160 or 152|160;\n"
        "a long table (columns like Sample, Marker, Allele 1, Allele 2) has one row per individual\n"
        "and locus. A table that is not UTF-8 is read as Latin-1.\n"
        "Writes loci.txt and the genotype files, ready for kivra-cli allocate. Exit codes: 0 written,\n"
        "1 table refused (nothing written), 2 usage error.");
    cmd->callback([&o, cmd] { o.missingGiven = cmd->count("--missing") > 0; });
    return cmd;
}

namespace {

// The import of the table, its summary on out and its warnings on err.
Status importFiles(const ImportOptions& o, std::ostream& out, std::ostream& err) {
    const Result<ImportSettings> s = importSettings(o);
    if (!s) return s.failure();
    const Result<ImportReport> imported = importTable(s.value());
    if (!imported) return imported.failure();
    const ImportReport& report = imported.value();
    out << importSummary(s.value(), report);
    for (const std::string& w : importWarnings(s.value(), report)) err << w << '\n';
    return {};
}

}  // namespace

int runImport(const ImportOptions& o, std::ostream& out, std::ostream& err) {
    return reportEnd(importFiles(o, out, err), out, err);
}

}  // namespace kivra::cli
