#include "allocation/confidence_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/test_files.h"

namespace kivra {
namespace {

ConfidenceTable sample() {
    ConfidenceTable t;
    t.sexed = true;
    t.loci = {"Ma1", "Mb2"};
    t.tolerance = 1;
    t.parental = false;
    t.collected = {40.5, 35};
    t.errorRate = 0.02;
    t.errorLoci = 12;
    t.definedLoci = 900;
    for (int pass = 1; pass <= 2; ++pass)
        for (int role = 0; role < 2; ++role)
            for (int level : ConfidenceLevels) {
                ConfidenceRow r;
                r.pass = pass;
                r.role = role;
                r.level = level;
                r.group = 0;
                r.named = 100;
                if (level == 80) {
                    r.critical = -305 + role;
                    r.atOrAbove = 90;
                    r.rightAtOrAbove = 80;
                }
                t.rows.push_back(r);
            }
    ConfidenceRow delta = t.rows[0];
    delta.score = ConfidenceScore::Delta;
    delta.group = AnyGroup;
    delta.critical = InfiniteScoreBin;
    t.rows.push_back(delta);
    return t;
}

TEST(ConfidenceTable, ReadsBackWhatItWrites) {
    test::TempDir dir;
    const ConfidenceTable t = sample();
    const std::string text = confidenceTableText(t);
    EXPECT_NE(
        text.find("\nwith errors\tfemale\tlod\t0 "
                  "errors\t80%\t-3.04\t0.9\t100\t90\t80\tMa1,Mb2\t1\tpre-parental\t35\t0.02\t12\t900\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\nexact\tmale\tdelta\tany\t95%\tinf\t0\t100\t"), std::string::npos) << text;
    ConfidenceTable back;
    ASSERT_TRUE(readConfidenceTable(dir.write("Confidence.tsv", text), back));
    EXPECT_EQ(confidenceTableText(back), text);
    EXPECT_EQ(back.collected[0], 40.5);
    ASSERT_NE(back.find(2, 1, ConfidenceScore::Lod, 0, 80), nullptr);
    EXPECT_EQ(back.find(2, 1, ConfidenceScore::Lod, 0, 80)->critical, -304);
    EXPECT_FALSE(back.find(1, 0, ConfidenceScore::Lod, 0, 95)->critical.has_value());
}

TEST(ConfidenceTable, ScoresCountInHundredths) {
    EXPECT_EQ(scoreBin(0.29), 29);  // 0.29 x 100 is just below 29 in binary
    EXPECT_EQ(scoreBin(3.279), 327);
    EXPECT_EQ(scoreBin(-3.271), -328);
    EXPECT_EQ(scoreBin(-0.001), -1);
    EXPECT_EQ(scoreBin(0.0), 0);
    EXPECT_EQ(scoreBin(1e300), InfiniteScoreBin);
    EXPECT_EQ(scoreBin(std::numeric_limits<double>::infinity()), InfiniteScoreBin);
}

TEST(ConfidenceTable, RefusesADamagedFileNamingLineAndValue) {
    const std::string good = confidenceTableText(sample());
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string first = good.substr(header.size(), good.find('\n', header.size()) + 1 - header.size());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "is empty: it holds no critical values"},
        {header, "holds no critical values"},
        {replaced("critical_value", "critical"), "line 1: no column \"critical_value\""},
        {replaced("\nexact\tmale\tlod\t0 errors\t95%", "\nexact\tmale\tlod\t0 errors\t90%"),
         "line 2: \"90%\" is not a confidence level (95% or 80%) (column confidence)"},
        {replaced("\nexact\tmale", "\nexact\tparent1"),
         "line 3: \"male\" is not a parent of the same mode as the rows before (column role)"},
        {header + first + first, "line 3: a second row for exact, male, lod, 0 errors, 95%"},
        {replaced("\nexact\tmale\tlod\t0 errors\t", "\nexact\tmale\tlod\tany\t"),
         "line 2: \"any\" is not a group of parents (0 errors, 1 error, 2 errors, 3+ errors, in a tie; any "
         "for delta)"},
        {replaced("\t-3.05\t", "\tabc\t"), "\"abc\" is not a number (column critical_value)"},
        {replaced("\t100\t90\t80\t", "\t100\t190\t80\t"), "is not a count up to named_parents"},
        {replaced("\t12\t900\n", "\t13\t900\n"),
         "line 3: \"12\" differs from the error_loci of line 2 (\"13\")"},
        {header + first.substr(0, first.size() - 1) + "\textra\n", "18 values where the header has 17"},
        {header + first, "gives the critical values of one parent only"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        ConfidenceTable t;
        const std::string path = dir.write("Confidence.tsv", c.text);
        const Status st = readConfidenceTable(path, t);
        ASSERT_FALSE(st) << c.message;
        EXPECT_NE(st.message().find(c.message), std::string::npos) << st.message() << "\n" << c.message;
        EXPECT_NE(st.message().find(path), std::string::npos) << st.message();
    }
    ConfidenceTable t;
    EXPECT_FALSE(readConfidenceTable("/no/such/Confidence.tsv", t));
}

}  // namespace
}  // namespace kivra
