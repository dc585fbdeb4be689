#include "import/import_files.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "model/result_file.h"

namespace kivra {
namespace fs = std::filesystem;

Status writeOutputFiles(const std::string& dir, const std::vector<OutputFile>& files,
                        std::vector<std::string>& written) {
    written.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) return Status::error("Cannot create folder " + dir, FailureKind::Write);
    std::vector<std::unique_ptr<ResultFile>> results;
    std::vector<ResultFile*> all;
    for (const OutputFile& file : files) {
        results.push_back(std::make_unique<ResultFile>((fs::path(dir) / file.name).string()));
        ResultFile& result = *results.back();
        if (!result.isOpen())
            return Status::error("Cannot create file: " + result.path(), FailureKind::Write);
        result.writer().text(file.content);
        all.push_back(&result);
    }
    if (Status st = commitResultFiles(all, {}); !st) return st;
    for (const ResultFile* f : all) written.push_back(f->path());
    return {};
}

}  // namespace kivra
