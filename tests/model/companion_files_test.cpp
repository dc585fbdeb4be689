#include "model/companion_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "model/parallel_tasks.h"
#include "support/test_files.h"

namespace kivra {
namespace {

std::shared_future<Result<std::string>> madeBeside(Result<std::string> made) {
    return std::async(std::launch::async, [made] { return made; }).share();
}

// A companion made beside the run lands with its bytes, as one known before the run does; one whose
// making failed is left out; running out of memory making one fails the run as running out anywhere
// in it does.
TEST(CompanionFiles, MadeBesideTheRunLandsAsKnownBefore) {
    test::TempDir dir;
    const std::string known = (dir.path() / "known.tsv").string();
    const std::string beside = (dir.path() / "beside.tsv").string();
    const std::string failed = (dir.path() / "failed.tsv").string();
    std::vector<CompanionFile> companions(3);
    companions[0].path = known;
    companions[0].bytes = "a\tb\r\n";
    companions[1].path = beside;
    companions[1].pending = madeBeside(std::string("c\td\r\n"));
    companions[2].path = failed;
    companions[2].pending = madeBeside(Result<std::string>::error("Cannot read file: x.txt"));
    ASSERT_TRUE(companionsReady(companions).ok());
    CompanionResults results(companions);
    std::vector<ResultFile*> files;
    results.addTo(files);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->path(), known);
    EXPECT_EQ(files[1]->path(), beside);
    ASSERT_TRUE(commitResultFiles(files, {}, RunCommit{}).ok());
    EXPECT_EQ(test::readBytes(known), "a\tb\r\n");
    EXPECT_EQ(test::readBytes(beside), "c\td\r\n");
    EXPECT_FALSE(std::filesystem::exists(failed));

    std::vector<CompanionFile> outOfMemory(1);
    outOfMemory[0].path = failed;
    outOfMemory[0].pending =
        madeBeside(Result<std::string>::error("Not enough memory to compute the locus statistics"));
    const Status status = companionsReady(outOfMemory);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), NotEnoughMemoryToRunMessage);
    EXPECT_TRUE(isOutOfMemory(status));
}

}  // namespace
}  // namespace kivra
