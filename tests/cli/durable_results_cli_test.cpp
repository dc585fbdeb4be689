// Every result file reaches the disk before it gets its name, and the folder after the last name is
// given, so that a power loss cannot leave a complete-looking empty file. Watched with strace (the leak
// checker of a sanitizer build cannot run under it, so it is turned off for the traced run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::readBytes;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

TEST(DurableResults, EachFileIsFlushedBeforeItsRenameAndTheFolderAfterTheLast) {
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot run here";
    for (const char* args :
         {"allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run",
          "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 5 "
          "--error-model 0,0,1,0,0 --seed 1 --strategy all-subsets"}) {
        SCOPED_TRACE(args);
        TempDir dir;
        const bool allocation = std::string(args).starts_with("allocate");
        runCli(dir, allocation ? "nonsexed" : "simulation", "--version");  // copies the fixture's files
        const std::string command =
            "cd '" + dir.path().string() +
            "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -y -e "
            "trace=fsync,fdatasync,rename -o trace.txt '" KIVRA_CLI_PATH "' " +
            args + " >stdout.txt 2>stderr.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << readBytes(dir.file("stderr.txt"));
        std::istringstream trace(readBytes(dir.file("trace.txt")));
        const std::string folder = fs::canonical(dir.path() / "run").string();
        std::vector<std::string> flushed;
        std::string line;
        int renames = 0;
        bool folderFlushedAfterLast = false;
        while (std::getline(trace, line)) {
            if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) {
                const std::size_t open = line.find('<'), close = line.find('>');
                if (open == std::string::npos || close == std::string::npos) continue;
                const std::string path = line.substr(open + 1, close - open - 1);
                flushed.push_back(path);
                if (path == folder && renames > 0) folderFlushedAfterLast = true;
            } else if (line.find("rename(\"run/") != std::string::npos &&
                       line.find(") = 0") != std::string::npos) {
                const std::size_t from = line.find("rename(\"") + 8;
                const std::string part = line.substr(from, line.find('"', from) - from);
                ASSERT_TRUE(part.ends_with(".part")) << line;
                const std::string full = (fs::canonical(dir.path()) / part).string();
                EXPECT_NE(std::find(flushed.begin(), flushed.end(), full), flushed.end())
                    << part << " renamed before it was flushed";
                ++renames;
                folderFlushedAfterLast = false;
            }
        }
        EXPECT_GT(renames, 1);
        EXPECT_TRUE(folderFlushedAfterLast);
    }
}

}  // namespace
