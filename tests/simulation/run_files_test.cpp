#include "simulation/run_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;

// The files of a run at the commit: written ones and generated ones go in place in the order of the
// paths (as the run's record lists them), a dropped file ends absent from its path whether the run
// wrote it or not (an earlier run's file there goes), and a file neither written nor dropped leaves
// an earlier run's file as it was.
TEST(RunFiles, PutsInPlaceWhatIsWrittenOrGeneratedAndRemovesWhatIsDropped) {
    TempDir dir;
    for (const char* name : {"written", "dropped written", "dropped unwritten", "untouched", "generated"})
        dir.write(name, "earlier run");
    enum { Written, DroppedWritten, DroppedUnwritten, Untouched, Generated, GeneratedDropped };
    RunFiles files({dir.file("written"), dir.file("dropped written"), dir.file("dropped unwritten"),
                    dir.file("untouched"), dir.file("generated"), dir.file("generated dropped")});
    files[Written].text("results");
    files[DroppedWritten].text("dropped");
    files.replace(Generated, "first");
    files.replace(Generated, "last");
    files.replace(GeneratedDropped, "never");
    EXPECT_TRUE(files.opened(Written));
    EXPECT_FALSE(files.opened(Generated));
    EXPECT_TRUE(files.generated(Generated));

    RunRecord record;
    record.add("command", "simulate");
    ASSERT_TRUE(files.commit({DroppedWritten, DroppedUnwritten, GeneratedDropped}, {}, record, 42,
                             dir.file(RunRecordName)));
    EXPECT_EQ(readBytes(dir.file("written")), "results");
    EXPECT_EQ(readBytes(dir.file("generated")), "last");
    EXPECT_EQ(readBytes(dir.file("untouched")), "earlier run");
    for (const char* gone : {"dropped written", "dropped unwritten", "generated dropped"})
        EXPECT_FALSE(fs::exists(dir.file(gone))) << gone;
    const std::string runRecord = readBytes(dir.file(RunRecordName));
    EXPECT_NE(runRecord.find("seed\t42"), std::string::npos);
    EXPECT_EQ(recordedFileNames(runRecord), (std::vector<std::string>{"written", "generated"}));
}

}  // namespace
}  // namespace kivra
