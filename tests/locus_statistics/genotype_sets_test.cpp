#include "locus_statistics/genotype_sets.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace kivra {
namespace {

struct BadInput {
    const char* what;
    const char* parents;  // null: --sample instead
    const char* sample;
    const char* offspring;  // null: none
    std::vector<std::string> inMessage;
};

TEST(GenotypeSets, BadInputIsRefusedNamingFileRecordAndToken) {
    const BadInput cases[] = {
        {"odd digits",
         "P1 100102 200202\nP2 10010 200202\n",
         nullptr,
         nullptr,
         {"Some parental loci are represented with an odd number of digits!", "parents.txt", "P2", "10010"}},
        {"undefined parental allele",
         "P1 100102 200202\nP2 100000 200202\n",
         nullptr,
         nullptr,
         {"Parental loci should not contain undefined alleles", "parents.txt", "P2", "100000"}},
        {"missing parental genotype",
         "P1 100102 200202\nP2 000000 200202\n",
         nullptr,
         nullptr,
         {"Parental loci should not contain undefined alleles", "P2"}},
        {"half-defined offspring",
         "P1 100102 200202\n",
         nullptr,
         "O1 100102 200202\nO2 100000 200202\n",
         {"Offspring loci should contain totally defined alleles", "offspring.txt", "O2", "100000"}},
        {"odd offspring",
         "P1 100102 200202\n",
         nullptr,
         "O1 1001020 200202\n",
         {"Some offspring loci are represented with an odd number of digits!", "offspring.txt", "O1"}},
        {"half-defined sample",
         nullptr,
         "S1 100102 200202\nS2 100102 000202\n",
         nullptr,
         {"Loci should contain totally defined alleles", "sample.txt", "S2", "000202"}},
        {"parental genotype of another length",
         "P1 100102 200202\nP2 1001 200202\n",
         nullptr,
         nullptr,
         {"parents.txt", "P2", "1001"}},
        {"letters in a genotype",
         "P1 100102 200202\nP2 1OO102 200202\n",
         nullptr,
         nullptr,
         {"parents.txt", "P2", "1OO102"}},
        {"table of another program", "id,L1,L2\nP1,100102,200202\n", nullptr, nullptr, {"kivra-cli import"}},
    };
    for (const BadInput& c : cases) {
        test::TempDir dir;
        GenotypeSetFiles files;
        files.lociFile = dir.write("loci.txt", "L1 L2\n");
        if (c.parents) files.parentsFile = dir.write("parents.txt", c.parents);
        if (c.sample) files.sampleFile = dir.write("sample.txt", c.sample);
        if (c.offspring) files.offspringFile = dir.write("offspring.txt", c.offspring);
        std::vector<GenotypeSetStatistics> sets;
        const Status st = computeLocusStatistics(files, {}, sets);
        ASSERT_FALSE(st.ok()) << c.what;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(st.message().find(part), std::string::npos) << c.what << ": " << st.message();
        EXPECT_TRUE(sets.empty()) << c.what;
    }
}

TEST(GenotypeSets, UnusableFiles) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.file("no-such-loci.txt");
    files.parentsFile = dir.write("parents.txt", "P1 100102\n");
    std::vector<GenotypeSetStatistics> sets;
    Status st = computeLocusStatistics(files, {}, sets);
    EXPECT_NE(st.message().find("no-such-loci.txt"), std::string::npos) << st.message();

    files.lociFile = dir.write("empty.txt", "\n");
    st = computeLocusStatistics(files, {}, sets);
    EXPECT_NE(st.message().find("empty.txt"), std::string::npos) << st.message();

    files.lociFile = dir.write("loci.txt", "L1\n");
    files.parentsFile = dir.file("no-such-parents.txt");
    st = computeLocusStatistics(files, {}, sets);
    EXPECT_NE(st.message().find("no-such-parents.txt"), std::string::npos) << st.message();

    files.parentsFile = dir.write("parents.txt", "P1 100102\n");
    files.offspringFile = dir.file("no-such-offspring.txt");
    st = computeLocusStatistics(files, {}, sets);
    EXPECT_NE(st.message().find("no-such-offspring.txt"), std::string::npos) << st.message();
}

TEST(GenotypeSets, MoreSizesThanALocusHolds) {
    test::TempDir dir;
    std::string parents;
    for (int i = 0; i < 51; ++i)
        parents +=
            "P" + std::to_string(i) + " " + std::to_string(100 + 2 * i) + std::to_string(300 + 2 * i) + "\n";
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "Big\n");
    files.parentsFile = dir.write("parents.txt", parents);
    std::vector<GenotypeSetStatistics> sets;
    const Status st = computeLocusStatistics(files, {}, sets);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find("Big"), std::string::npos) << st.message();
    EXPECT_NE(st.message().find("parents.txt"), std::string::npos) << st.message();
}

TEST(GenotypeSets, OffspringOfAnotherDigitCountAreNamed) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1\n");
    files.parentsFile = dir.write("parents.txt", "P1 100102\n");
    files.offspringFile = dir.write("offspring.txt", "O1 01000102\n");
    std::vector<GenotypeSetStatistics> sets;
    std::vector<std::string> warnings;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets, &warnings).ok());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("offspring.txt"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace kivra
