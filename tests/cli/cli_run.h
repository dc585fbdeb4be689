#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/test_files.h"

namespace kivra::test {

// What one kivra-cli run printed and how it ended.
struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs kivra-cli with args in dir, with two threads unless args say otherwise, after copying the input
// files of the fixture folder tests/data/cli/<fixture> there (so paths in outputs are stable); prepare
// may change them before the run.
CliRun runCli(const TempDir& dir, const std::string& fixture, const std::string& args,
              const std::function<void(const TempDir&)>& prepare = {});

// The names of the files in folder (none when it does not exist).
std::set<std::string> fileNames(const std::filesystem::path& folder);

}  // namespace kivra::test
