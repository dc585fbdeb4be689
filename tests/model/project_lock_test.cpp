#include "model/project_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(ProjectLock, ASecondRunIntoTheFolderIsRefusedUntilTheFirstEnds) {
    TempDir dir;
    const std::string folder = dir.path().string();
    ProjectLock first, second;
    ASSERT_TRUE(first.acquire(folder, "run").ok());
    EXPECT_TRUE(fs::exists(dir.path() / ProjectLockName));
    const Status refused = second.acquire(folder, "run");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "Project run is in use by another run");
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_FALSE(fs::exists(dir.path() / ProjectLockName));  // the folder is left as the run found it
    ASSERT_TRUE(second.acquire(folder, "run").ok());
    EXPECT_EQ(ProjectLock().acquire(folder, "run").message(), "Project run is in use by another run");
}

TEST(ProjectLock, AStaleLockFileOfAKilledRunDoesNotStopARun) {
    TempDir dir;
    dir.write(ProjectLockName, "");
    ProjectLock lock;
    EXPECT_TRUE(lock.acquire(dir.path().string(), "run").ok());
}

TEST(ProjectLock, AFolderThatCannotHoldTheLockFileIsSaidSo) {
    TempDir dir;
    ProjectLock lock;
    EXPECT_EQ(
        lock.acquire(dir.file("missing"), "missing").message(),
        "Cannot write file: " + dir.file("missing") + "/" + ProjectLockName + " (No such file or directory)");
}

}  // namespace
}  // namespace kivra
