#include "import/table_layout.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

DelimitedTable parsed(const std::string& text) {
    DelimitedTable table;
    EXPECT_TRUE(parseDelimitedTable(text, "t.csv", table).ok());
    return table;
}

LayoutOptions withColumns(const std::string& id, const std::string& role) {
    LayoutOptions options;
    options.idColumn = id;
    options.roleColumn = role;
    return options;
}

TEST(SharedLocusName, NamesOfTwoAlleleColumns) {
    const struct {
        const char *first, *second, *locus;
    } cases[] = {
        {"Ssa85a", "Ssa85b", "Ssa85"},
        {"Ssa85A", "Ssa85B", "Ssa85"},
        {"Ssa85_1", "Ssa85_2", "Ssa85"},
        {"Ssa85.1", "Ssa85.2", "Ssa85"},
        {"Ssa85-a", "Ssa85-b", "Ssa85"},
        {"Ssa85", "Ssa85.1", "Ssa85"},
        {"Ssa85", "Ssa85_2", "Ssa85"},
        {"Ssa85", "Ssa85b", "Ssa85"},
        {"Ssa85", "Ssa85", "Ssa85"},
        {"Ssa85", "", "Ssa85"},
        {"Ssa85a", "Ssa86b", ""},
        {"Ssa85b", "Ssa85a", ""},
        {"Ssa85", "Str2", ""},
        {"", "Ssa85", ""},
        {"a", "b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sharedLocusName(c.first, c.second), c.locus) << c.first << " " << c.second;
}

TEST(AnalyseHeader, FindsLociOfBothShapesBesideRoleSexAndIgnoredColumns) {
    const DelimitedTable table = parsed(
        "Pop,Sample,Sex,Type,Ssa85a,Ssa85b,Str2,Ssa197,Ssa197.1,Empty,\n"
        "A,P1,M,P,152,156,110/114,200,204,,\n"
        "A,O1,,O,0,0,?,200,208,,\n");
    LayoutOptions options;
    options.idColumn = "Sample";
    options.roleColumn = "Type";
    options.sexColumn = "Sex";
    options.ignoredColumns = {"Pop"};
    TableLayout layout;
    ASSERT_TRUE(analyseHeader(table, options, layout).ok());
    EXPECT_EQ(layout.idColumn, 1);
    EXPECT_EQ(layout.sexColumn, 2);
    EXPECT_EQ(layout.roleColumn, 3);
    ASSERT_EQ(layout.loci.size(), 4u);
    const struct {
        const char* name;
        int first, second;
    } expected[] = {{"Ssa85", 4, 5}, {"Str2", 6, -1}, {"Ssa197", 7, 8}, {"Empty", 9, -1}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(layout.loci[k].name, expected[k].name);
        EXPECT_EQ(layout.loci[k].first, expected[k].first);
        EXPECT_EQ(layout.loci[k].second, expected[k].second);
    }
}

TEST(AnalyseHeader, OneColumnLociWithNamesThatLookPaired) {
    // Ssa1 and Ssa2 would pair by name; their "a/b" cells say they are two loci.
    const DelimitedTable table = parsed("ID,Ssa1,Ssa2\nP1,152/156,200-204\n");
    TableLayout layout;
    ASSERT_TRUE(analyseHeader(table, {}, layout).ok());
    ASSERT_EQ(layout.loci.size(), 2u);
    EXPECT_EQ(layout.loci[0].name, "Ssa1");
    EXPECT_EQ(layout.loci[1].second, -1);
}

TEST(AnalyseHeader, RefusesColumnsThatAreNoLocus) {
    const struct {
        const char* text;
        LayoutOptions options;
        const char* message;
    } cases[] = {
        {"ID,Ssa85a,Str2b\nP1,152,110\n",
         {},
         "t.csv: column 2 (Ssa85a) is not a locus: it and column 3 (Str2b) do not share a locus name"},
        {"ID,Ssa85a,Ssa85b,Pop\nP1,152,156,3\n",
         {},
         "t.csv: column 4 (Pop) is not a locus: it has no second allele column"},
        {"ID,Ssa85\nP1,152\n", withColumns("Name", ""),
         "t.csv: --id-column Name is not a column of the header"},
        {"ID,Type,Ssa85\nP1,P,152/156\n", withColumns("", "ID"),
         "t.csv: column 1 (ID) is named for two purposes (identifier, role, sex)"},
        {"ID\nP1\n", {}, "t.csv: the header names no locus"},
    };
    for (const auto& c : cases) {
        TableLayout layout;
        const Status st = analyseHeader(parsed(c.text), c.options, layout);
        EXPECT_EQ(st.message().substr(0, std::string(c.message).size()), c.message) << c.text;
    }
}

}  // namespace
}  // namespace kivra
