#include "support/run_record_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/test_files.h"

namespace kivra::test {
namespace {

constexpr const char* RunRecordName = "Run.tsv";

// The names of the "file" rows of a Run.tsv text.
std::vector<std::string> recordedFileNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line))
        if (line.rfind("file\t", 0) == 0) names.push_back(line.substr(5, line.rfind('\t') - 5));
    return names;
}

}  // namespace

std::set<std::string> resultFileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != RunRecordName) names.insert(entry.path().filename().string());
    const std::filesystem::path record = folder / RunRecordName;
    if (!std::filesystem::exists(record)) {
        EXPECT_TRUE(names.empty()) << folder << " holds files but no " << RunRecordName;
        return names;
    }
    const std::string text = readBytes(record.string());
    std::vector<std::string> listed;  // the files in the folder; one elsewhere has its absolute path
    for (const std::string& name : recordedFileNames(text))
        if (!name.starts_with("/")) listed.push_back(name);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), names) << text;
    for (const std::string& name : listed) {
        const std::string row = "\nfile\t" + name + "\t";
        const std::size_t at = text.find(row);
        if (at == std::string::npos || !std::filesystem::exists(folder / name)) continue;
        const std::size_t end = text.find('\n', at + row.size());
        EXPECT_EQ(text.substr(at + row.size(), end - at - row.size()),
                  std::to_string(std::filesystem::file_size(folder / name)))
            << name;
    }
    return names;
}

}  // namespace kivra::test
