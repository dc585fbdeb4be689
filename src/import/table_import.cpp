#include "import/table_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "alleles/unit_distance.h"
#include "import/delimited_table.h"
#include "import/genotype_rows.h"
#include "import/import_files.h"
#include "input/genotype_token.h"
#include "input/input_errors.h"
#include "input/tokens.h"
#include "model/capacities.h"
#include "model/text_writer.h"

namespace kivra {
namespace {

// Largest allele a genotype token can hold: two alleles must fit in nine digits.
constexpr int MaxImportDigits = MaxGenotypeTokenDigits / 2;

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) text += (k ? separator : "") + items[k];
    return text;
}

// The names as a message lists them, each cut after 40 characters.
std::string shownNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) text += (k ? ", " : "") + shownToken(names[k]);
    return text;
}

int digitsOf(int value) {
    return static_cast<int>(std::to_string(value).size());
}

int locusIndex(const GenotypeTable& t, const std::string& name) {
    const auto it = std::find(t.locusNames.begin(), t.locusNames.end(), name);
    return it == t.locusNames.end() ? -1 : static_cast<int>(it - t.locusNames.begin());
}

Status dropLoci(GenotypeTable& t, const std::vector<std::string>& names, ImportReport& report) {
    for (const auto& name : names) {
        const int l = locusIndex(t, name);
        if (l < 0)
            return Status::error("--drop-locus " + shownToken(name) +
                                 " is not a locus of the table (loci: " + shownNames(t.locusNames) + ")");
        t.locusNames.erase(t.locusNames.begin() + l);
        for (auto& individual : t.individuals) individual.genotypes.erase(individual.genotypes.begin() + l);
        report.droppedLoci.push_back(name);
    }
    if (t.locusNames.empty()) return Status::error("No locus is left to import");
    return {};
}

Status checkCapacities(const ImportSettings& s, const GenotypeTable& t) {
    if (t.locusNames.size() > static_cast<std::size_t>(MaxLoci))
        return Status::error(s.table + ": " + std::to_string(t.locusNames.size()) +
                             " loci, a run holds at most " + std::to_string(MaxLoci) +
                             " (leave some out with --drop-locus)");
    std::set<std::string> seen;
    for (const auto& name : t.locusNames) {
        if (name.size() > static_cast<std::size_t>(MaxLocusNameLength))
            return Status::error(s.table + ": locus name " + shownToken(name) + " is too long" +
                                 byteLimitNote(name, MaxLocusNameLength));
        for (char c : name)
            if (isTokenSpace(c))
                return Status::error(s.table + ": locus name '" + shownToken(name) + "' contains a blank");
        if (name.find(',') != std::string::npos)
            return Status::error(s.table + ": locus name '" + shownToken(name) +
                                 "' contains a comma, which separates the names of --use and --sequence");
        if (!seen.insert(name).second)
            return Status::error(s.table + ": locus " + shownToken(name) + " is named twice");
    }
    if (t.individuals.size() > static_cast<std::size_t>(MaxIndividuals))
        return Status::error(s.table + ": " + std::to_string(t.individuals.size()) +
                             " individuals, a run holds at most " + std::to_string(MaxIndividuals));
    for (const auto& individual : t.individuals)
        if (individual.id.size() > static_cast<std::size_t>(MaxIdentifierLength))
            return Status::error(s.table + " row " + std::to_string(individual.row) + ": identifier " +
                                 shownToken(individual.id) + " is too long" +
                                 byteLimitNote(individual.id, MaxIdentifierLength));
    return {};
}

bool isIncomplete(const ImportedIndividual& individual) {
    for (const auto& g : individual.genotypes)
        if (g.missing()) return true;
    return false;
}

// Parents must have a genotype at every locus of a run. Without a role column the rows may serve
// either way; the drop option then treats them as parents.
Status handleIncompleteParents(const ImportSettings& s, GenotypeTable& t,
                               const std::vector<BinnedLocus>& binned, ImportReport& report) {
    std::vector<std::vector<std::string>> lackingAt(t.locusNames.size());
    std::vector<ImportedIndividual> kept;
    int incompleteParents = 0;
    for (auto& individual : t.individuals) {
        const bool parent = individual.role == ImportRole::Parent;
        const bool unknown = individual.role == ImportRole::Unknown;
        if ((parent || unknown) && isIncomplete(individual)) {
            if (s.dropIncompleteParents) {
                report.droppedParents.push_back(individual.id);
                continue;
            }
            if (unknown) {
                ++report.incompleteUnknownRole;
            } else {
                ++incompleteParents;
                for (std::size_t l = 0; l < individual.genotypes.size(); ++l)
                    if (individual.genotypes[l].missing()) lackingAt[l].push_back(individual.id);
            }
        }
        kept.push_back(std::move(individual));
    }
    t.individuals = std::move(kept);
    if (incompleteParents == 0) return {};
    std::string message = s.table + ": parents may not lack a genotype in a run; " +
                          std::to_string(incompleteParents) +
                          (incompleteParents == 1 ? " parent lacks" : " parents lack") + " one:";
    std::vector<std::string> loci;
    for (std::size_t l = 0; l < lackingAt.size(); ++l) {
        if (lackingAt[l].empty()) continue;
        loci.push_back(t.locusNames[l]);
        constexpr std::size_t Shown = 10;
        std::vector<std::string> ids(lackingAt[l].begin(),
                                     lackingAt[l].begin() + std::min(Shown, lackingAt[l].size()));
        message += "\n  locus " + t.locusNames[l] + ": " + joined(ids, ", ");
        if (lackingAt[l].size() > Shown)
            message += " and " + std::to_string(lackingAt[l].size() - Shown) + " more";
    }
    std::vector<std::string> setMissing;
    for (std::size_t l = 0; l < binned.size(); ++l)
        for (const AmbiguousCall& call : binned[l].ambiguous)
            if (std::find(lackingAt[l].begin(), lackingAt[l].end(), call.id) != lackingAt[l].end())
                setMissing.push_back(call.id + " at " + t.locusNames[l] + " (" + formatDouble(call.size) +
                                     ")");
    if (!setMissing.empty())
        message +=
            "\n  set missing by binning, a size half way between two rungs: " + joined(setMissing, ", ");
    return Status::error(message + "\nLeave out the loci with --drop-locus " + joined(loci, ",") +
                         " or the parents with --drop-incomplete-parents");
}

// The sizes written for the raw sizes of locus l: the binned ones, or without binning the raw sizes,
// which must be whole numbers.
Status sizesOfLocus(const ImportSettings& s, const GenotypeTable& t, std::size_t l,
                    const std::vector<BinnedLocus>& binned, std::map<double, int>& written) {
    for (const auto& individual : t.individuals) {
        const RawGenotype& g = individual.genotypes[l];
        if (g.missing()) continue;
        for (double size : {g.allele1, g.allele2}) {
            if (s.bin) {
                written[size] = binned[l].written.at(size);
                continue;
            }
            if (size != std::floor(size))
                return Status::error(s.table + " row " + std::to_string(g.row) + ", locus " +
                                     t.locusNames[l] + ": size " + formatDouble(size) +
                                     " is not a whole number; raw sizes can be binned with --bin");
            written[size] = static_cast<int>(size);
        }
    }
    return {};
}

std::string genotypeRecord(const ImportedIndividual& individual,
                           const std::vector<std::map<double, int>>& written, int digits) {
    std::string line = individual.id;
    for (std::size_t l = 0; l < individual.genotypes.size(); ++l) {
        const RawGenotype& g = individual.genotypes[l];
        line += ' ';
        if (g.missing()) {
            line += std::string(2 * digits, '0');
        } else {
            line += padAllele(written[l].at(g.allele1), digits);
            line += padAllele(written[l].at(g.allele2), digits);
        }
    }
    return line + "\n";
}

// The row limit of the table: a long table holds a row per individual and locus.
RowLimit rowLimitOf(const ImportSettings& s, const TableRow& header) {
    const std::string individuals = std::to_string(MaxIndividuals);
    if (!s.noHeader && looksLikeLongTableHeader(header.cells))
        return RowLimit{static_cast<std::size_t>(MaxIndividuals) * MaxLoci,
                        "a long table has one row per individual and locus, and a run holds at most " +
                            individuals + " individuals and " + std::to_string(MaxLoci) + " loci"};
    return RowLimit{static_cast<std::size_t>(MaxIndividuals),
                    "a run holds at most " + individuals + " individuals"};
}

// The table's cells and the layout of its columns, with what the report tells of them.
Status readTableAndLayout(const ImportSettings& s, DelimitedTable& table, TableLayout& layout,
                          ImportReport& report) {
    TableReading reading;
    reading.header = !s.noHeader;
    reading.rowLimit = [&s](const TableRow& header) { return rowLimitOf(s, header); };
    if (Status st = readDelimitedTable(s.table, reading, table); !st) return st;
    report.delimiter = table.delimiter;
    report.latin1 = table.latin1;
    report.noHeader = s.noHeader;
    if (Status st = analyseHeader(table, s.layout, layout); !st) return st;
    report.longTable = layout.longTable;
    if (layout.longTable) {
        for (int c : {layout.idColumn, layout.locusColumn, layout.allele1Column, layout.allele2Column})
            if (c >= 0) report.longTableColumns.push_back(shownToken(table.header.cells[c]));
        for (int c : layout.ignoredColumns)
            report.leftOutColumns.push_back(shownToken(table.header.cells[c]));
    }
    return {};
}

Status checkUnits(const ImportSettings& s, const GenotypeTable& t) {
    for (const auto& [name, unit] : s.units) {
        if (locusIndex(t, name) < 0)
            return Status::error("--unit " + shownToken(name) +
                                 " is not a locus of the table (loci: " + shownNames(t.locusNames) + ")");
        if (unit < 2) return Status::error("--unit " + shownToken(name) + ": a repeat unit is at least 2");
    }
    return {};
}

// The genotype table of the rows kept, its loci left out, checked against the capacities of a run and
// binned when asked.
Status genotypesToImport(const ImportSettings& s, const DelimitedTable& table, const TableLayout& layout,
                         GenotypeTable& t, std::vector<BinnedLocus>& binned, ImportReport& report) {
    if (Status st = readGenotypeRows(table, layout, s.layout.missing, t); !st) return st;
    if (t.individuals.empty()) return Status::error(s.table + ": the table has no row of an individual");
    if (Status st = checkUnits(s, t); !st) return st;
    if (Status st = dropLoci(t, s.droppedLoci, report); !st) return st;
    if (Status st = checkCapacities(s, t); !st) return st;
    if (s.bin) {
        if (Status st = binTable(s.table, s.units, s.ambiguous, t, binned); !st) return st;
    }
    return handleIncompleteParents(s, t, binned, report);
}

// The smallest distance between neighbouring sizes (0: fewer than two sizes).
int smallestDistance(const std::vector<int>& sizes) {
    int unit = 0;
    for (std::size_t j = 1; j < sizes.size(); ++j) {
        const int d = sizes[j] - sizes[j - 1];
        if (unit == 0 || d < unit) unit = d;
    }
    return unit;
}

// What the report says of locus l, whose sizes as written are the values of written.
Result<ImportedLocus> importedLocus(const ImportSettings& s, const GenotypeTable& t, std::size_t l,
                                    const std::vector<BinnedLocus>& binned,
                                    const std::map<double, int>& written) {
    ImportedLocus locus;
    locus.name = t.locusNames[l];
    for (const auto& individual : t.individuals) locus.missing += individual.genotypes[l].missing();
    if (s.bin && !binned[l].binning.sizes.empty()) {
        locus.binned = true;
        locus.unit = binned[l].binning.unit;
        locus.movedSizes = binned[l].binning.movedSizes();
        locus.rawSizes = static_cast<int>(binned[l].binning.sizes.size());
        locus.ambiguous = binned[l].ambiguous;
        locus.binningLine = binningSummary(locus.name, binned[l]);
    } else {
        locus.rawSizes = static_cast<int>(written.size());
    }
    std::set<int> sizes;
    for (const auto& [raw, size] : written) sizes.insert(size);
    locus.sizes.assign(sizes.begin(), sizes.end());
    if (locus.sizes.size() > static_cast<std::size_t>(MaxAllelesPerLocus))
        return Result<ImportedLocus>::error(
            s.table + ": locus " + locus.name + " has " + std::to_string(locus.sizes.size()) +
            " distinct allele sizes, a run holds at most " + std::to_string(MaxAllelesPerLocus) +
            (s.bin ? "" : " (raw sizes can be binned with --bin)"));
    if (!locus.binned) locus.unit = smallestDistance(locus.sizes);
    locus.inStep = sizesInStep(locus.sizes.data(), static_cast<int>(locus.sizes.size()));
    return locus;
}

// The digits of an allele in the files written: as asked, or as many as the largest size needs.
Result<int> allelesDigits(const ImportSettings& s, int largest) {
    const int needed = std::max(1, digitsOf(largest));
    if (needed > MaxImportDigits)
        return Result<int>::error(s.table + ": size " + std::to_string(largest) + " has more than " +
                                  std::to_string(MaxImportDigits) +
                                  " digits; a genotype holds two alleles in " +
                                  std::to_string(MaxGenotypeTokenDigits) + " digits");
    if (s.digits > 0 && s.digits < needed)
        return Result<int>::error("--digits " + std::to_string(s.digits) + " is too few: size " +
                                  std::to_string(largest) + " needs " + std::to_string(needed));
    return s.digits > 0 ? s.digits : needed;
}

// The files of the import: the names of loci, and the genotype records by role and by sex.
std::vector<OutputFile> importedFiles(const ImportSettings& s, const GenotypeTable& t,
                                      const TableLayout& layout, const std::vector<BinnedLocus>& binned,
                                      const std::vector<std::map<double, int>>& written,
                                      ImportReport& report) {
    std::string loci, parents, offspring, males, females, genotypes;
    for (const auto& name : t.locusNames) loci += name + "\n";
    for (const auto& individual : t.individuals) {
        const std::string record = genotypeRecord(individual, written, report.digits);
        switch (individual.role) {
            case ImportRole::Parent:
                ++report.parents;
                (layout.roleColumn >= 0 ? parents : genotypes) += record;
                break;
            case ImportRole::Offspring:
                ++report.offspring;
                offspring += record;
                break;
            case ImportRole::Unknown:
                ++report.unknownRole;
                genotypes += record;
                break;
        }
        if (individual.sex == ImportSex::Male) {
            ++report.males;
            males += record;
        } else if (individual.sex == ImportSex::Female) {
            ++report.females;
            females += record;
        }
    }
    std::vector<OutputFile> files{{ImportedLociFile, loci}};
    if (layout.roleColumn >= 0) {
        files.push_back({ImportedParentsFile, parents});
        files.push_back({ImportedOffspringFile, offspring});
    } else {
        files.push_back({ImportedGenotypesFile, genotypes});
    }
    if (layout.sexColumn >= 0) {
        files.push_back({ImportedMalesFile, males});
        files.push_back({ImportedFemalesFile, females});
    }
    if (s.bin) files.push_back({BinningReportFile, binningReport(t.locusNames, binned)});
    return files;
}

}  // namespace

Result<ImportReport> importTable(const ImportSettings& s) {
    ImportReport report;
    if (s.digits < 0 || s.digits > MaxImportDigits)
        return Result<ImportReport>::error("--digits must be between 1 and " +
                                           std::to_string(MaxImportDigits));
    DelimitedTable table;
    TableLayout layout;
    if (Status st = readTableAndLayout(s, table, layout, report); !st) return st.failure();
    GenotypeTable t;
    std::vector<BinnedLocus> binned;
    if (Status st = genotypesToImport(s, table, layout, t, binned, report); !st) return st.failure();

    std::vector<std::map<double, int>> written(t.locusNames.size());
    int largest = 0;
    for (std::size_t l = 0; l < t.locusNames.size(); ++l) {
        if (Status st = sizesOfLocus(s, t, l, binned, written[l]); !st) return st.failure();
        Result<ImportedLocus> locus = importedLocus(s, t, l, binned, written[l]);
        if (!locus) return locus.failure();
        if (!locus->sizes.empty()) largest = std::max(largest, locus->sizes.back());
        report.loci.push_back(std::move(locus.value()));
    }
    const Result<int> digits = allelesDigits(s, largest);
    if (!digits) return digits.failure();
    report.digits = digits.value();
    Result<std::vector<std::string>> files =
        writeOutputFiles(s.outDir, importedFiles(s, t, layout, binned, written, report));
    if (!files) return files.failure();
    report.writtenFiles = std::move(files.value());
    return report;
}

}  // namespace kivra
