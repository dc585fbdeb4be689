#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kivra::test {

// The files of a run's project folder beside its Run.tsv. The record must be there and list exactly
// these files with their sizes (a test failure otherwise); a folder without a record must hold no file.
std::set<std::string> resultFileNames(const std::filesystem::path& folder);

}  // namespace kivra::test
