#include "model/result_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

// Files larger than bytes cannot be written while it lives, as on a disk that is full.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

std::size_t entryCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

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
    ResultFile fullFile(full), fineFile(fine);
    Status status;
    {
        const FileSizeLimit limit(1000);
        fullFile.writer().text(std::string(100000, 'x'));  // more than the stream buffers
        fineFile.writer().text("new");
        EXPECT_TRUE(fullFile.writer().failed());
        status = commitResultFiles({&fineFile, &fullFile}, {});
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Cannot write file: " + full + " (File too large)");
    EXPECT_EQ(status.kind(), FailureKind::Write);
    EXPECT_EQ(readBytes(fine), "earlier");
    EXPECT_FALSE(fs::exists(full));
    EXPECT_FALSE(fs::exists(ResultFile::temporaryPathOf(fine)));
}

TEST(ResultFile, AFailureAtClosingIsReported) {
    // A short text stays in the stream's buffer: the device refuses it only when the file is closed.
    TempDir dir;
    const auto path = dir.file("short.xls");
    ResultFile file(path);
    Status status;
    {
        const FileSizeLimit limit(0);
        file.writer().text("x");
        EXPECT_FALSE(file.writer().failed());
        status = commitResultFiles({&file}, {});
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Cannot write file: " + path + " (File too large)");
    EXPECT_EQ(status.kind(), FailureKind::Write);
}

TEST(ResultFile, AFileThatCannotBeCreatedIsReported) {
    TempDir dir;
    const auto path = dir.file("no-folder/results.xls");
    ResultFile file(path);
    EXPECT_FALSE(file.isOpen());
    file.writer().text("lost");
    const Status status = commitResultFiles({&file}, {});
    EXPECT_EQ(status.message(), "Cannot create file: " + path);
    EXPECT_EQ(status.kind(), FailureKind::Write);
}

TEST(WriteWholeFile, WritesOrSaysWhyNot) {
    TempDir dir;
    const auto path = dir.write("scratch.txt", "much longer earlier content");
    ASSERT_TRUE(writeWholeFile(path, "L1 L2 ").ok());
    EXPECT_EQ(readBytes(path), "L1 L2 ");
    const Status full = writeWholeFile("/dev/full", "L1 L2 ");
    EXPECT_EQ(full.message(), "Cannot write file: /dev/full (No space left on device)");
    EXPECT_EQ(full.kind(), FailureKind::Write);
    EXPECT_EQ(writeWholeFile(dir.file("none/scratch.txt"), "").message(),
              "Cannot write file: " + dir.file("none/scratch.txt") + " (No such file or directory)");
}

TEST(ResultFile, AStaleTemporaryNameIsNeverFollowed) {
    // A link left at the temporary name (by an earlier run or by someone else) points outside the
    // folder: the run replaces the link, the file it points to stays as it was.
    TempDir outside, dir;
    const auto target = outside.write("precious.txt", "not the run's");
    const auto path = dir.file("results.xls");
    fs::create_symlink(target, ResultFile::temporaryPathOf(path));
    const auto stale = dir.file("matrices.xls");
    dir.write("matrices.xls.part", "a stale temporary file of a killed run");
    ResultFile file(path), matrices(stale);
    ASSERT_TRUE(file.isOpen());
    file.writer().text("new");
    matrices.writer().text("m");
    ASSERT_TRUE(commitResultFiles({&file, &matrices}, {}).ok());
    EXPECT_EQ(readBytes(target), "not the run's");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(readBytes(stale), "m");
}

TEST(ResultFile, ACommitThatCannotPutOneFileInPlaceKeepsEveryEarlierFile) {
    // A folder is in the way of one result name: the other names keep the earlier run's files, the
    // dropped and removed ones too, and nothing of the new run or of the commit stays.
    struct Case {
        const char* blocked;
    };
    for (const Case c : {Case{"a.xls"}, Case{"m.xls"}, Case{"z.xls"}}) {
        SCOPED_TRACE(c.blocked);
        TempDir dir;
        for (const char* name : {"a.xls", "m.xls", "z.xls", "dropped.xls", "gone.txt"})
            if (std::string(name) != c.blocked) dir.write(name, std::string("earlier ") + name);
        fs::create_directory(dir.path() / c.blocked);
        ResultFile a(dir.file("a.xls")), m(dir.file("m.xls")), z(dir.file("z.xls")),
            d(dir.file("dropped.xls"));
        for (ResultFile* f : {&a, &m, &z, &d}) f->writer().text("new");
        RunRecord record;
        RunCommit commit;
        commit.removed = {dir.file("gone.txt")};
        commit.recordPath = dir.file(RunRecordName);
        commit.record = &record;
        const Status status = commitResultFiles({&a, &m, &z, &d}, {&d}, commit);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.message(), "Cannot write file: " + dir.file(c.blocked) + " (Is a directory)");
        for (const char* name : {"a.xls", "m.xls", "z.xls", "dropped.xls", "gone.txt"}) {
            if (std::string(name) == c.blocked) continue;
            EXPECT_EQ(readBytes(dir.file(name)), std::string("earlier ") + name) << name;
        }
        EXPECT_TRUE(fs::is_directory(dir.path() / c.blocked));
        EXPECT_EQ(entryCount(dir.path()), 5u);  // no temporary, set-aside or record file
    }
}

TEST(ResultFile, TheRemovedFilesOfAnEarlierRunGoOnlyAtTheCommit) {
    TempDir dir;
    const auto earlier = dir.write("pseudo-offspring.txt", "earlier");
    ResultFile results(dir.file("results.xls"));
    results.writer().text("r");
    RunCommit commit;
    commit.removed = {earlier, dir.file("never there.txt")};
    EXPECT_EQ(readBytes(earlier), "earlier");
    ASSERT_TRUE(commitResultFiles({&results}, {}, commit).ok());
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_EQ(test::readBytes(dir.file("results.xls")), "r");
    EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(ResultFile, TheRunRecordListsTheFilesPutInPlaceWithTheirSizes) {
    TempDir dir;
    const auto folder = dir.path() / "project";
    fs::create_directory(folder);
    ResultFile results((folder / "results.xls").string()), dropped((folder / "dropped.xls").string());
    ResultFile table(dir.file("table.tsv"));  // a file outside the folder keeps its whole path
    results.writer().text("12345").endl();
    dropped.writer().text("x");
    table.writer().text("t");
    RunRecord record;
    record.add("command", "kivra-cli allocate\t--project\nproject");
    record.add("seed", "7");
    RunCommit commit;
    commit.recordPath = (folder / RunRecordName).string();
    commit.record = &record;
    ASSERT_TRUE(commitResultFiles({&results, &dropped, &table}, {&dropped}, commit).ok());
    const std::string text = readBytes(commit.recordPath);
    EXPECT_EQ(text.rfind("field\tvalue\tbytes\nprogram\tKIVRA ", 0), 0u) << text;
    EXPECT_NE(text.find("\nstarted\t20"), std::string::npos) << text;
    EXPECT_NE(text.find("\nended\t20"), std::string::npos) << text;
    EXPECT_NE(text.find("\ncommand\tkivra-cli allocate --project project\t\nseed\t7\t\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nfile\tresults.xls\t7\nfile\t" + dir.file("table.tsv") + "\t1\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("dropped"), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(recordedFileNames(text), (std::vector<std::string>{"results.xls", dir.file("table.tsv")}));
}

}  // namespace
}  // namespace kivra
