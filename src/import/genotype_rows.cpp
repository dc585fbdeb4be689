#include "import/genotype_rows.h"

#include <cctype>
#include <unordered_map>

#include "input/input_errors.h"
#include "input/tokens.h"
#include "model/capacities.h"

namespace kivra {
namespace {

// A genotype token holds two alleles of equal width: no allele reaches this size.
constexpr double AlleleSizeLimit = 1e4;
static_assert(MaxGenotypeTokenDigits / 2 == 4, "AlleleSizeLimit follows the genotype token width");

std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Where a cell is, for messages: "table.csv row 5, column 3 (Ssa85b): '15x'".
std::string cellPlace(const DelimitedTable& table, const TableRow& row, int column) {
    const std::string& cell = column < static_cast<int>(row.cells.size()) ? row.cells[column] : std::string();
    return table.path + " row " + std::to_string(row.row) + ", " + columnLabel(table, column) + ": '" +
           shownToken(cell) + "'";
}

// Loci of a long table at most: more than a run holds, so that loci can still be left out.
constexpr int MaxLongTableLoci = 4 * MaxLoci;

class RowReader {
  public:
    RowReader(const DelimitedTable& table, const TableLayout& layout, const MissingCodes& missing)
        : table_(table), layout_(layout), missing_(missing) {}

    Status read(const TableRow& row, ImportedIndividual& out) {
        if (Status st = checkWidth(row); !st) return st;
        out = ImportedIndividual{};
        out.row = row.row;
        if (Status st = readId(row, out.id); !st) return st;
        if (Status st = readRoleAndSex(row, out); !st) return st;
        out.genotypes.resize(layout_.loci.size());
        for (std::size_t l = 0; l < layout_.loci.size(); ++l) {
            out.genotypes[l].row = row.row;
            if (Status st = readGenotype(row, layout_.loci[l], out.genotypes[l]); !st) return st;
        }
        return {};
    }

    // One row of a long table: the individual, the locus named in it and the genotype.
    Status readLong(const TableRow& row, ImportedIndividual& individual, std::string& locus, RawGenotype& g) {
        if (Status st = checkWidth(row); !st) return st;
        individual = ImportedIndividual{};
        individual.row = row.row;
        if (Status st = readId(row, individual.id); !st) return st;
        if (Status st = readRoleAndSex(row, individual); !st) return st;
        locus = row.cells[layout_.locusColumn];
        if (locus.empty())
            return Status::error(cellPlace(table_, row, layout_.locusColumn) + " names no locus");
        g = RawGenotype{};
        g.row = row.row;
        return readGenotype(row, {locus, layout_.allele1Column, layout_.allele2Column}, g);
    }

  private:
    Status checkWidth(const TableRow& row) const {
        const int columns = static_cast<int>(table_.header.cells.size());
        const std::string widthOf = table_.hasHeader ? ", the header has " : ", the first row has ";
        if (static_cast<int>(row.cells.size()) < columns) {
            std::string message = table_.path + " row " + std::to_string(row.row) + " has " +
                                  std::to_string(row.cells.size()) + " cells" + widthOf +
                                  std::to_string(columns);
            if (row.cells.size() == 1 && columns > 1)
                message += ": its cells are not separated by " + delimiterName(table_.delimiter) +
                           " as the header's are";
            return Status::error(message);
        }
        for (int c = columns; c < static_cast<int>(row.cells.size()); ++c)
            if (!row.cells[c].empty())
                return Status::error(table_.path + " row " + std::to_string(row.row) + " has " +
                                     std::to_string(row.cells.size()) + " cells" + widthOf +
                                     std::to_string(columns) + " (extra cell '" + shownToken(row.cells[c]) +
                                     "')");
        return {};
    }

    Status readId(const TableRow& row, std::string& id) {
        id = row.cells[layout_.idColumn];
        const std::string place = cellPlace(table_, row, layout_.idColumn);
        if (id.empty()) return Status::error(place + " is an empty identifier");
        for (char c : id)
            if (isTokenSpace(c)) return Status::error(place + " is not an identifier: it contains a blank");
        if (id.find(',') != std::string::npos)
            return Status::error(place +
                                 " is not an identifier: it contains a comma, which separates the names "
                                 "of a list");
        if (id[0] == '*')
            return Status::error(place +
                                 " is not an identifier: it starts with '*', which marks a group separator");
        return {};
    }

    Status readRoleAndSex(const TableRow& row, ImportedIndividual& out) {
        if (layout_.roleColumn >= 0) {
            const std::string role = lowered(row.cells[layout_.roleColumn]);
            if (role == "parent" || role == "parents" || role == "p")
                out.role = ImportRole::Parent;
            else if (role == "offspring" || role == "o")
                out.role = ImportRole::Offspring;
            else
                return Status::error(cellPlace(table_, row, layout_.roleColumn) +
                                     " is not a role (parent or P, offspring or O)");
        } else if (layout_.sexColumn >= 0) {
            out.role = ImportRole::Parent;
        }
        if (layout_.sexColumn >= 0 && out.role == ImportRole::Parent) {
            const std::string sex = lowered(row.cells[layout_.sexColumn]);
            if (sex == "m" || sex == "male" || sex == "1")
                out.sex = ImportSex::Male;
            else if (sex == "f" || sex == "female" || sex == "2")
                out.sex = ImportSex::Female;
            else
                return Status::error(cellPlace(table_, row, layout_.sexColumn) +
                                     " is not the sex of a parent (M, male or 1; F, female or 2)");
        }
        return {};
    }

    Status readAllele(const TableRow& row, int column, const std::string& text, double& allele) {
        allele = 0;
        if (missing_.matches(text)) return {};
        const auto size = parseSize(text, table_.delimiter != ',');
        if (!size) {
            std::string place = cellPlace(table_, row, column);
            if (text != row.cells[column]) place += ", allele '" + text + "'";
            return Status::error(place + " is neither an allele size nor a missing code (" +
                                 missing_.listed() + ")");
        }
        if (*size >= AlleleSizeLimit)
            return Status::error(cellPlace(table_, row, column) +
                                 " is larger than any allele size a genotype can hold (" +
                                 std::to_string(static_cast<int>(AlleleSizeLimit) - 1) + ")");
        allele = *size;
        return {};
    }

    Status readGenotype(const TableRow& row, const LocusColumns& locus, RawGenotype& g) {
        const std::string place = cellPlace(table_, row, locus.first);
        if (locus.second >= 0) {
            if (Status st = readAllele(row, locus.first, row.cells[locus.first], g.allele1); !st) return st;
            if (Status st = readAllele(row, locus.second, row.cells[locus.second], g.allele2); !st) return st;
        } else {
            const std::string& cell = row.cells[locus.first];
            if (missing_.matches(cell)) return {};
            const auto parts = splitAllelePair(cell);
            if (!parts)
                return Status::error(place + " holds one value; locus " + locus.name +
                                     " is written with both alleles in one cell (like 152/160)");
            if (Status st = readAllele(row, locus.first, parts->first, g.allele1); !st) return st;
            if (Status st = readAllele(row, locus.first, parts->second, g.allele2); !st) return st;
        }
        if ((g.allele1 == 0) != (g.allele2 == 0))
            return Status::error(table_.path + " row " + std::to_string(row.row) + ", locus " + locus.name +
                                 " (" + columnLabel(table_, locus.first) +
                                 "): one of the two alleles is missing; a genotype has both alleles or none");
        return {};
    }

    const DelimitedTable& table_;
    const TableLayout& layout_;
    const MissingCodes& missing_;
};

}  // namespace

namespace {

const char* roleName(ImportRole role) {
    return role == ImportRole::Parent ? "parent" : role == ImportRole::Offspring ? "offspring" : "";
}
const char* sexName(ImportSex sex) {
    return sex == ImportSex::Male ? "male" : sex == ImportSex::Female ? "female" : "";
}

// One row per individual from one row per individual and locus; loci in the order they first appear.
Status pivotLongRows(const DelimitedTable& table, const TableLayout& layout, const MissingCodes& missing,
                     GenotypeTable& out) {
    RowReader reader(table, layout, missing);
    std::unordered_map<std::string, int> individualOf, locusOf;
    for (const TableRow& row : table.rows) {
        ImportedIndividual read;
        std::string locus;
        RawGenotype g;
        if (Status st = reader.readLong(row, read, locus, g); !st) return st;
        auto [l, newLocus] = locusOf.emplace(locus, static_cast<int>(out.locusNames.size()));
        if (newLocus) {
            if (out.locusNames.size() == static_cast<std::size_t>(MaxLongTableLoci))
                return Status::error(table.path + " row " + std::to_string(row.row) + ": more than " +
                                     std::to_string(MaxLongTableLoci) +
                                     " loci in the long table; a run holds at most " +
                                     std::to_string(MaxLoci));
            out.locusNames.push_back(locus);
            for (auto& individual : out.individuals) individual.genotypes.emplace_back();
        }
        auto [i, newIndividual] = individualOf.emplace(read.id, static_cast<int>(out.individuals.size()));
        if (newIndividual) {
            if (out.individuals.size() == static_cast<std::size_t>(MaxIndividuals))
                return Status::error(table.path + " row " + std::to_string(row.row) + ": more than " +
                                     std::to_string(MaxIndividuals) + " individuals; a run holds at most " +
                                     std::to_string(MaxIndividuals));
            read.genotypes.resize(out.locusNames.size());
            out.individuals.push_back(std::move(read));
        } else {
            const ImportedIndividual& first = out.individuals[i->second];
            if (first.role != read.role || first.sex != read.sex)
                return Status::error(
                    table.path + " rows " + std::to_string(first.row) + " and " + std::to_string(row.row) +
                    ": individual " + shownToken(read.id) + " is " +
                    (first.role != read.role
                         ? std::string(roleName(first.role)) + " in one and " + roleName(read.role)
                         : std::string(sexName(first.sex)) + " in one and " + sexName(read.sex)) +
                    " in the other");
        }
        RawGenotype& genotype = out.individuals[i->second].genotypes[l->second];
        if (genotype.row != 0)
            return Status::error(table.path + " rows " + std::to_string(genotype.row) + " and " +
                                 std::to_string(row.row) + ": individual " + shownToken(read.id) +
                                 " has two rows for locus " + shownToken(locus) +
                                 "; a long table has one row per individual and locus");
        genotype = g;
    }
    // The row of a genotype no row gave is that of the individual's first row.
    for (auto& individual : out.individuals)
        for (auto& g : individual.genotypes)
            if (g.row == 0) g.row = individual.row;
    return {};
}

}  // namespace

Status readGenotypeRows(const DelimitedTable& table, const TableLayout& layout, const MissingCodes& missing,
                        GenotypeTable& out) {
    out = GenotypeTable{};
    if (layout.longTable) return pivotLongRows(table, layout, missing, out);
    for (const auto& locus : layout.loci) out.locusNames.push_back(locus.name);
    RowReader reader(table, layout, missing);
    std::unordered_map<std::string, int> rowOfId;
    for (const TableRow& row : table.rows) {
        ImportedIndividual individual;
        if (Status st = reader.read(row, individual); !st) return st;
        const auto [it, inserted] = rowOfId.emplace(individual.id, row.row);
        if (!inserted)
            return Status::error(cellPlace(table, row, layout.idColumn) +
                                 " is an identifier already used in row " + std::to_string(it->second));
        out.individuals.push_back(std::move(individual));
    }
    return {};
}

}  // namespace kivra
