#include "fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kivra::fuzz {

namespace {

std::string workingFolder;

void removeWorkingFolder() {
    std::error_code ec;
    std::filesystem::remove_all(workingFolder, ec);
}

}  // namespace

void enterWorkingFolder() {
    workingFolder = (std::filesystem::temp_directory_path() / "kivra-fuzz-XXXXXX").string();
    if (!::mkdtemp(workingFolder.data()) || ::chdir(workingFolder.c_str()) != 0) std::abort();
    std::atexit(removeWorkingFolder);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> takeProjectFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [name, bytes] : files)
        std::filesystem::remove_all(std::filesystem::path(folder) / name, ec);
    if (auto record = files.find("Run.tsv"); record != files.end()) {
        std::string kept;
        std::istringstream lines(record->second);
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("started\t") && !line.starts_with("ended\t")) kept += line + '\n';
        record->second = kept;
    }
    return files;
}

}  // namespace kivra::fuzz
