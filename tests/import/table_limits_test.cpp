// The import's reading stops at the limits of a table, quotes cells in messages clipped, refuses names
// the options of a run could not give, and reads a table that is not UTF-8 as Latin-1.
#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <streambuf>

#include "import/delimited_table.h"
#include "import/table_import.h"
#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

// A stream of a head followed by a body repeated without end; counts the bytes handed out.
class EndlessText : public std::streambuf {
  public:
    EndlessText(std::string head, std::string body) : head_(std::move(head)), body_(std::move(body)) {
        for (int k = 0; k < 4096 / static_cast<int>(body_.size()) + 1; ++k) chunk_ += body_;
        setg(head_.data(), head_.data(), head_.data() + head_.size());
        given_ = head_.size();
    }
    std::size_t given() const { return given_; }

  protected:
    int_type underflow() override {
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        given_ += chunk_.size();
        return traits_type::to_int_type(chunk_[0]);
    }

  private:
    std::string head_, body_, chunk_;
    std::size_t given_ = 0;
};

struct Parsed {
    Status status;
    std::size_t bytesRead = 0;
};

Parsed parseEndless(const std::string& head, const std::string& body, const TableReading& reading = {}) {
    EndlessText text(head, body);
    std::istream in(&text);
    DelimitedTable table;
    Parsed parsed;
    parsed.status = parseDelimitedTable(in, "t.csv", reading, table);
    parsed.bytesRead = text.given();
    return parsed;
}

TEST(TableLimits, ReadingStopsAtTheLimitsOfAnEndlessTable) {
    const Parsed cell = parseEndless("ID,L1a,L1b\nP1,152,", "9");
    EXPECT_EQ(cell.status.message(),
              "t.csv row 2, column 3: a cell of more than 1000 bytes "
              "('9999999999999999999999999999999999999999...'); "
              "no cell of a genotype table is that long");
    EXPECT_LT(cell.bytesRead, std::size_t{2} << 20);

    const Parsed quoted = parseEndless("ID,L1a,L1b\nP1,\"", "ab\n");
    EXPECT_EQ(quoted.status.message().substr(0, 42), "t.csv row 2, column 2: a cell of more than");
    EXPECT_LT(quoted.bytesRead, std::size_t{2} << 20);

    const Parsed header = parseEndless("ID", ",L");
    EXPECT_EQ(header.status.message(),
              "t.csv row 1: more than 1000 cells; a genotype table has at most 1000 columns");
    EXPECT_LT(header.bytesRead, std::size_t{2} << 20);

    TableReading reading;
    reading.rowLimit = [](const TableRow& first) {
        EXPECT_EQ(first.cells.size(), 3u);
        return RowLimit{100, "a run holds at most 100"};
    };
    const Parsed rows = parseEndless("ID,L1a,L1b\n", "P1,152,156\n\n", reading);
    EXPECT_EQ(rows.status.message(), "t.csv: more than 100 rows below the header; a run holds at most 100");
    EXPECT_LT(rows.bytesRead, std::size_t{2} << 20);
}

struct Imported {
    Status status;
    ImportReport report;
    ImportSettings settings;
};

Imported importText(const TempDir& dir, const std::string& text, ImportSettings settings = {}) {
    settings.table = dir.write("t.csv", text);
    settings.outDir = dir.file("out");
    Imported result;
    Result<ImportReport> imported = importTable(settings);
    if (imported) result.report = std::move(imported.value());
    result.status = imported ? Status() : Status(imported.failure());
    result.settings = settings;
    return result;
}

std::string message(const TempDir& dir, const Imported& r) {
    std::string text = r.status.message();
    const std::string path = dir.file("t.csv");
    if (text.rfind(path, 0) == 0) text.erase(0, path.size());
    return text;
}

TEST(TableLimits, ARunsWorthOfRowsAndNoMore) {
    std::string wide = "ID,L1a,L1b\n";
    for (int k = 0; k <= 50000; ++k) wide += "P" + std::to_string(k) + ",152,156\n";
    TempDir dir;
    EXPECT_EQ(message(dir, importText(dir, wide)),
              ": more than 50000 rows below the header; a run holds at most 50000 individuals");

    // A long table has a row per individual and locus: 30000 individuals at two loci are 60000 rows.
    std::string long_ = "Sample,Marker,Allele 1,Allele 2\n";
    for (int k = 0; k < 30000; ++k)
        for (const char* locus : {"L1", "L2"}) long_ += "P" + std::to_string(k) + "," + locus + ",152,156\n";
    TempDir longDir;
    const Imported r = importText(longDir, long_);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(r.report.unknownRole, 30000);
}

TEST(TableLimits, CellsInMessagesAreClipped) {
    const std::string longCell(600, 'x');
    const std::string clipped = std::string(36, 'x') + "...";
    for (const std::string& text :
         {"ID,L1a,L1b\nP1,152," + longCell + "\n", "ID,L1a,L1b\n" + longCell + ",152,156\n",
          "ID,L1a,L1b\nP1,152,156," + longCell + "\n", "ID,\"" + longCell + "\"\nP1,152/156\n",
          "ID,L1a,L1b\nP1,152,156\nP2,152,152\nP3,152/" + longCell + ",156\n"}) {
        TempDir dir;
        const Imported r = importText(dir, text);
        ASSERT_FALSE(r.status.ok());
        EXPECT_NE(r.status.message().find(clipped), std::string::npos) << r.status.message();
        EXPECT_LT(r.status.message().size(), 400u) << r.status.message();
    }
}

TEST(TableLimits, LocusNamesListedInMessagesAreClipped) {
    const std::string longName(300, 'L');
    TempDir dir;
    ImportSettings s;
    s.droppedLoci = {"Ssa9"};
    const Imported r = importText(dir, "ID," + longName + ",Ssa85\nP1,152/156,100/104\n", s);
    EXPECT_EQ(r.status.message(),
              "--drop-locus Ssa9 is not a locus of the table (loci: " + std::string(40, 'L') + "..., Ssa85)");
}

TEST(TableLimits, NamesWithACommaAreRefused) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ID,L1a,L1b\n\"P,1\",152,156\n",
         " row 2, column 1 (ID): 'P,1' is not an identifier: it contains a comma, which separates the names "
         "of "
         "a list"},
        {"ID\tL1a\tL1b\nP,1\t152\t156\n",
         " row 2, column 1 (ID): 'P,1' is not an identifier: it contains a comma"},
        {"ID,\"Ssa,85\"\nP1,152/156\n",
         ": locus name 'Ssa,85' contains a comma, which separates the names of --use and --sequence"},
        {"Sample;Marker;Allele\nP1;Ssa,85;152/156\n", ": locus name 'Ssa,85' contains a comma"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Imported r = importText(dir, c.text);
        EXPECT_EQ(message(dir, r).substr(0, std::string(c.message).size()), c.message) << c.text;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.text;
    }
}

TEST(TableEncoding, ATableThatIsNotUtf8IsReadAsLatin1AndWrittenInUtf8) {
    TempDir dir;
    const Imported r = importText(dir,
                                  "ID;L\xE9"
                                  "a;L\xE9"
                                  "b\nP\xE8re1;152;156\nM\xFC"
                                  "2;152;152\n");
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    EXPECT_EQ(readBytes(dir.file("out/loci.txt")), "L\xC3\xA9\n");
    EXPECT_EQ(readBytes(dir.file("out/genotypes.txt")),
              "P\xC3\xA8re1 152156\nM\xC3\xBC"
              "2 152152\n");
    EXPECT_TRUE(r.report.latin1);
    EXPECT_NE(importSummary(r.settings, r.report).find("Not UTF-8: read as Latin-1, written in UTF-8\n"),
              std::string::npos);

    TempDir utf8;
    const Imported same = importText(utf8, "\xEF\xBB\xBFID;L\xC3\xA9\nP\xC3\xA8re1;152/156\n");
    ASSERT_TRUE(same.status.ok()) << same.status.message();
    EXPECT_EQ(readBytes(utf8.file("out/loci.txt")), "L\xC3\xA9\n");
    EXPECT_EQ(readBytes(utf8.file("out/genotypes.txt")), "P\xC3\xA8re1 152156\n");
    EXPECT_FALSE(same.report.latin1);

    // The limits of a name hold for the name as written: 15 letters with accents are 30 bytes.
    TempDir accents;
    const Imported tooLong = importText(accents, "ID,L1\n" + std::string(15, '\xE9') + ",152/156\n");
    EXPECT_NE(tooLong.status.message().find(
                  "(30 bytes, at most 15; a letter with an accent takes 2 bytes or more)"),
              std::string::npos)
        << tooLong.status.message();
}

}  // namespace
}  // namespace kivra
