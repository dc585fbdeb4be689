#include "model/result_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

TEST(ResultFile, ReachesItsPathOnlyWhenTheRunIsCommitted) {
    TempDir dir;
    const auto kept = dir.write("kept.xls", "earlier kept");
    const auto dropped = dir.write("dropped.xls", "earlier dropped");
    const auto fresh = dir.file("fresh.txt");
    ResultFile keptFile(kept), droppedFile(dropped), freshFile(fresh), neverOpened;
    keptFile.writer().text("new").endl();
    droppedFile.writer().text("new");
    freshFile.writer().num(0.02);

    // While the run goes on, the earlier files are intact and the new text sits beside them.
    EXPECT_EQ(readBytes(kept), "earlier kept");
    EXPECT_TRUE(fs::exists(ResultFile::temporaryPathOf(kept)));
    EXPECT_FALSE(fs::exists(fresh));

    ASSERT_TRUE(commitResultFiles({&keptFile, &droppedFile, &freshFile, &neverOpened}, {&droppedFile}).ok());
    EXPECT_EQ(readBytes(kept), "new\r\n");
    EXPECT_EQ(readBytes(fresh), "0.02");
    EXPECT_FALSE(fs::exists(dropped));  // created by the run and deleted at its end
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST(ResultFile, AnUncommittedRunLeavesOnlyTheEarlierFiles) {
    TempDir dir;
    const auto earlier = dir.write("results.xls", "earlier");
    {
        ResultFile file(earlier);
        ResultFile other(dir.file("other.txt"));
        file.writer().text("half written");
    }  // an error return or an exception leaves the run here
    EXPECT_EQ(readBytes(earlier), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ResultFile, AFailedWriteIsReportedAndNothingIsMoved) {
    TempDir dir;
    const auto full = dir.file("full.xls");
    const auto fine = dir.write("fine.txt", "earlier");
    fs::create_symlink("/dev/full", ResultFile::temporaryPathOf(full));
    ResultFile fullFile(full), fineFile(fine);
    fullFile.writer().text(std::string(100000, 'x'));  // more than the stream buffers
    fineFile.writer().text("new");
    EXPECT_TRUE(fullFile.writer().failed());

    const Status status = commitResultFiles({&fineFile, &fullFile}, {});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Cannot write file: " + full + " (No space left on device)");
    EXPECT_EQ(readBytes(fine), "earlier");
    EXPECT_FALSE(fs::exists(full));
    EXPECT_FALSE(fs::exists(ResultFile::temporaryPathOf(fine)));
}

TEST(ResultFile, AFailureAtClosingIsReported) {
    // A short text stays in the stream's buffer: the device refuses it only when the file is closed.
    TempDir dir;
    const auto path = dir.file("short.xls");
    fs::create_symlink("/dev/full", ResultFile::temporaryPathOf(path));
    ResultFile file(path);
    file.writer().text("x");
    EXPECT_FALSE(file.writer().failed());
    const Status status = commitResultFiles({&file}, {});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Cannot write file: " + path + " (No space left on device)");
}

TEST(ResultFile, AFileThatCannotBeCreatedIsReported) {
    TempDir dir;
    const auto path = dir.file("no-folder/results.xls");
    ResultFile file(path);
    EXPECT_FALSE(file.isOpen());
    file.writer().text("lost");
    EXPECT_EQ(commitResultFiles({&file}, {}).message(), "Cannot create file: " + path);
}

TEST(WriteWholeFile, WritesOrSaysWhyNot) {
    TempDir dir;
    const auto path = dir.write("scratch.txt", "much longer earlier content");
    ASSERT_TRUE(writeWholeFile(path, "L1 L2 ").ok());
    EXPECT_EQ(readBytes(path), "L1 L2 ");
    EXPECT_EQ(writeWholeFile("/dev/full", "L1 L2 ").message(),
              "Cannot write file: /dev/full (No space left on device)");
    EXPECT_EQ(writeWholeFile(dir.file("none/scratch.txt"), "").message(),
              "Cannot write file: " + dir.file("none/scratch.txt") + " (No such file or directory)");
}

}  // namespace
}  // namespace kivra
