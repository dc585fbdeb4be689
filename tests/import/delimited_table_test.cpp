/*
 * Checks how a text is split into a header and rows of cells. Each case gives a text with the
 * delimiter that must be found in it, the cells and the row numbers; one parameterised test runs
 * them all, and a plain test covers input that is refused.
 */
#include "import/delimited_table.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

using Cells = std::vector<std::string>;

struct TableCase {
    const char* name;
    std::string text;
    char delimiter;
    Cells header;
    std::vector<Cells> rows;
    std::vector<int> rowNumbers;
};

// With blanks as delimiter a run of blanks or tabs separates once, while two tabs in a tab table
// enclose an empty cell. A doubled quote inside a quoted field stands for one quote.
const TableCase tableCases[] = {
    {"comma", "ID,L1a,L1b\nP1,152,156\n", ',', {"ID", "L1a", "L1b"}, {{"P1", "152", "156"}}, {2}},
    {"semicolon_with_decimal_commas",
     "ID;L1a;L1b\nP1;152,3;156\n",
     ';',
     {"ID", "L1a", "L1b"},
     {{"P1", "152,3", "156"}},
     {2}},
    {"tab_with_empty_cells", "ID\tL1a\tL1b\nP1\t\t\n", '\t', {"ID", "L1a", "L1b"}, {{"P1", "", ""}}, {2}},
    {"blanks", "  ID   L1a L1b\nP1  152\t156  \n", ' ', {"ID", "L1a", "L1b"}, {{"P1", "152", "156"}}, {2}},
    {"bom_crlf_and_blank_rows",
     "\xEF\xBB\xBFID,L1\r\n\r\n,,\r\nP1,152/156\r\n",
     ',',
     {"ID", "L1"},
     {{"P1", "152/156"}},
     {4}},
    {"quotes",
     "\"ID\",\"L1, a\",L1b\n\"P \"\"1\"\"\", \"152\" ,156\n",
     ',',
     {"ID", "L1, a", "L1b"},
     {{"P \"1\"", "152", "156"}},
     {2}},
    {"quoted_field_over_two_lines",
     "ID,Note\n\"P1\",\"two\nlines\"\nP2,x\n",
     ',',
     {"ID", "Note"},
     {{"P1", "two\nlines"}, {"P2", "x"}},
     {2, 4}},
    {"tab_wins_over_commas_in_names",
     "ID\tL1,a\tL1,b\nP1\t1\t2\n",
     '\t',
     {"ID", "L1,a", "L1,b"},
     {{"P1", "1", "2"}},
     {2}},
    {"no_line_end_at_the_end", "ID,L1\nP1,152/156", ',', {"ID", "L1"}, {{"P1", "152/156"}}, {2}},
};

class TableParsing : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableParsing, SplitsCellsAndRows) {
    const TableCase& c = GetParam();
    DelimitedTable table;
    ASSERT_TRUE(parseDelimitedTable(c.text, "t.csv", table).ok());
    EXPECT_EQ(table.delimiter, c.delimiter);
    EXPECT_EQ(table.header.cells, c.header);
    ASSERT_EQ(table.rows.size(), c.rows.size());
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        EXPECT_EQ(table.rows[k].cells, c.rows[k]);
        EXPECT_EQ(table.rows[k].row, c.rowNumbers[k]);
    }
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(Tables, TableParsing, ::testing::ValuesIn(tableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableParsing, RefusesAnUnclosedQuoteAndAnEmptyTable) {
    DelimitedTable table;
    // The message names row 2, where the quote opens, though the search for its end runs to the
    // end of the text.
    const Status unclosed = parseDelimitedTable("ID,L1\nP1,\"152\nP2,3\n", "t.csv", table);
    EXPECT_EQ(unclosed.message(), "t.csv row 2: a quoted field is never closed (missing \")");
    EXPECT_FALSE(parseDelimitedTable("\xEF\xBB\xBF\r\n  \n", "t.csv", table).ok());
    EXPECT_EQ(readDelimitedTable("/no/such/table.csv", table).ok(), false);
}

}  // namespace
}  // namespace kivra
