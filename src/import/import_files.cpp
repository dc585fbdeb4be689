#include "import/import_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace kivra {
namespace fs = std::filesystem;

Status writeOutputFiles(const std::string& dir, const std::vector<OutputFile>& files,
                        std::vector<std::string>& written) {
    written.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) return Status::error("Cannot create folder " + dir);
    std::vector<fs::path> parts;
    auto removeParts = [&parts] {
        std::error_code ignored;
        for (const auto& p : parts) fs::remove(p, ignored);
    };
    for (const OutputFile& file : files) {
        const fs::path part = fs::path(dir) / (file.name + ".part");
        parts.push_back(part);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
        out.close();
        if (!out) {
            removeParts();
            return Status::error("Cannot write file " + (fs::path(dir) / file.name).string());
        }
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        const fs::path target = fs::path(dir) / files[k].name;
        fs::rename(parts[k], target, ec);
        if (ec) {
            removeParts();
            return Status::error("Cannot write file " + target.string() + ": " + ec.message());
        }
        written.push_back(target.string());
    }
    return {};
}

}  // namespace kivra
