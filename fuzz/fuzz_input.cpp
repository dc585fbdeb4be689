#include "fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace kivra::fuzz
