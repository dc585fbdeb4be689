#pragma once

#include <string>
#include <vector>

#include "import/delimited_table.h"
#include "import/table_cells.h"
#include "model/status.h"

namespace kivra {

// The columns of one locus: two columns of one allele each, or one column of "a/b" cells.
struct LocusColumns {
    std::string name;
    int first = 0;
    int second = -1;  // -1: both alleles in column first
};

// What the header of a genotype table says: where the identifier, role and sex are and which
// columns hold which locus. Column indices are 0-based.
// A long table has one row per individual and locus: its loci are the names in locusColumn, its
// alleles in allele1Column and allele2Column (-1: both in allele1Column, like 152/160), and loci is
// left empty. The other columns of a long table are left out (ignoredColumns).
struct TableLayout {
    int idColumn = 0;
    int roleColumn = -1;
    int sexColumn = -1;
    std::vector<int> ignoredColumns;
    std::vector<LocusColumns> loci;
    bool longTable = false;
    int locusColumn = -1;
    int allele1Column = -1;
    int allele2Column = -1;
};

// Without a header (DelimitedTable::hasHeader false) the columns are named by their 1-based
// number and the loci are L1, L2, ... in column order.
struct LayoutOptions {
    std::string idColumn;    // empty: the first column (of a long table: the one named like Sample)
    std::string roleColumn;  // empty: no role column
    std::string sexColumn;   // empty: no sex column
    std::vector<std::string> ignoredColumns;
    MissingCodes missing;
};

// "column 4 (Ssa85b)" for 0-based column 3.
std::string columnLabel(const DelimitedTable& table, int column);

// The locus name two neighbouring allele columns share ("Ssa85a" + "Ssa85b", "Ssa85_1" + "Ssa85_2",
// "Ssa85" + "Ssa85.1", "Ssa85" twice, "Ssa85" + an empty name), or empty when they name no one locus.
std::string sharedLocusName(const std::string& first, const std::string& second);

// Whether a header names the columns of a long table: a locus or marker column and one or two
// allele columns ("Marker", "Allele 1", "Allele 2"; "Locus", "Allele").
bool looksLikeLongTableHeader(const std::vector<std::string>& header);

// Finds the identifier, role and sex columns and the loci. A column of "a/b" cells is one locus;
// other columns pair up by their names. Columns with no name and no value at the end are left out.
Status analyseHeader(const DelimitedTable& table, const LayoutOptions& options, TableLayout& layout);

}  // namespace kivra
