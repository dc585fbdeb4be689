#pragma once

#include <string>
#include <vector>

#include "import/delimited_table.h"
#include "import/table_cells.h"
#include "import/table_layout.h"
#include "model/status.h"

namespace kivra {

enum class ImportRole { Parent, Offspring, Unknown };
enum class ImportSex { None, Male, Female };

// Both alleles of a locus as read (raw sizes, possibly fractional); 0 and 0 when missing.
struct RawGenotype {
    double allele1 = 0;
    double allele2 = 0;
    int row = 0;  // row of the table file it was read from
    bool missing() const { return allele1 == 0; }
};

struct ImportedIndividual {
    int row = 0;  // row of the table file
    std::string id;
    ImportRole role = ImportRole::Unknown;
    ImportSex sex = ImportSex::None;
    std::vector<RawGenotype> genotypes;  // one per locus
};

struct GenotypeTable {
    std::vector<std::string> locusNames;
    std::vector<ImportedIndividual> individuals;
};

// Reads every row by the layout. Refuses, naming row, column and cell: a cell that is neither a size
// nor a missing code, a genotype with one allele missing, an unknown role or (parents) sex, an
// identifier that is empty, holds a blank, starts with '*' or repeats an earlier one. Without a role
// column a sex column makes every row a parent; with neither the role is unknown.
Status readGenotypeRows(const DelimitedTable& table, const TableLayout& layout, const MissingCodes& missing,
                        GenotypeTable& out);

}  // namespace kivra
