#include "input/locus_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_files.h"

namespace kivra {
namespace {

using test::readBytes;
using test::TempDir;
using ::testing::HasSubstr;

std::string numberedNames(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "Locus" + std::to_string(k) + "\n";
    return text;
}

TEST(ReadLocusNames, OneLocusPerTokenWhateverTheLines) {
    TempDir dir;
    TokenCache files;
    auto data = std::make_unique<ParentageData>();
    ASSERT_TRUE(readLocusNames(dir.write("loci", "Ssa85\r\n  Ssa197\tSSOSL417\n\n"), *data, files).ok());
    EXPECT_EQ(data->locusCount, 3);
    EXPECT_EQ(data->locusNames[0], "Ssa85");
    EXPECT_EQ(data->locusNames[1], "Ssa197");
    EXPECT_EQ(data->locusNames[2], "SSOSL417");

    // A second, shorter file replaces the names.
    ASSERT_TRUE(readLocusNames(dir.write("loci2", "A B"), *data, files).ok());
    EXPECT_EQ(data->locusCount, 2);
    EXPECT_EQ(data->locusNames[0], "A");
    EXPECT_EQ(data->locusNames[1], "B");
    EXPECT_EQ(data->locusNames[2], "");

    ASSERT_TRUE(readLocusNames(dir.write("empty", " \n"), *data, files).ok());
    EXPECT_EQ(data->locusCount, 0);
}

TEST(ReadLocusNames, CapacityLimits) {
    TempDir dir;
    TokenCache files;
    auto data = std::make_unique<ParentageData>();

    ASSERT_TRUE(readLocusNames(dir.write("fifty", numberedNames(MaxLoci)), *data, files).ok());
    EXPECT_EQ(data->locusCount, MaxLoci);
    EXPECT_EQ(data->locusNames[49], "Locus49");

    const auto tooMany = dir.write("fifty-one", numberedNames(MaxLoci + 1));
    Status status = readLocusNames(tooMany, *data, files);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(tooMany));
    EXPECT_THAT(status.message(), HasSubstr("50"));

    ASSERT_TRUE(readLocusNames(dir.write("long", "L1 ABCDEFGHIJKLMN"), *data, files).ok());
    EXPECT_EQ(data->locusNames[1], "ABCDEFGHIJKLMN");

    const auto tooLong = dir.write("too-long", "L1 ABCDEFGHIJKLMNO L3");
    status = readLocusNames(tooLong, *data, files);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(tooLong));
    EXPECT_THAT(status.message(), HasSubstr("ABCDEFGHIJKLMNO"));

    // The limit is one of bytes: a name of 13 letters with two accents takes 15.
    const auto accented = dir.write("accented", "L1 \xC3\x89lev\xC3\xA9Saumon01");
    status = readLocusNames(accented, *data, files);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Locus name too long in file " + accented +
                                    ": \xC3\x89lev\xC3\xA9Saumon01 (15 bytes, at most 14; a letter with an "
                                    "accent takes 2 bytes or more)");
    status = readLocusNames(tooLong, *data, files);
    EXPECT_THAT(status.message(), HasSubstr("ABCDEFGHIJKLMNO (at most 14 bytes)"));

    const auto absent = dir.file("absent");
    status = readLocusNames(absent, *data, files);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Cannot open file: " + absent);
}

TEST(WriteLociScratch, EachTokenFollowedByOneBlank) {
    TempDir dir;
    const auto scratch = dir.write("scratch", "an earlier and much longer scratch content\n");
    ASSERT_TRUE(writeLociScratch(dir.write("loci", "Ssa85\r\nSsa197\t\tSSOSL417\n"), scratch).ok());
    EXPECT_EQ(readBytes(scratch), "Ssa85 Ssa197 SSOSL417 ");

    ASSERT_TRUE(writeLociScratch(dir.write("empty", "\n"), scratch).ok());
    EXPECT_EQ(readBytes(scratch), "");

    EXPECT_STREQ(LociScratchFileName, "SAUVLOCUSKIVRA.txt");
}

}  // namespace
}  // namespace kivra
