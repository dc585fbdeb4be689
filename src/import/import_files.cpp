#include "import/import_files.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "model/result_file.h"

namespace kivra {
namespace fs = std::filesystem;

Result<std::vector<std::string>> writeOutputFiles(const std::string& dir,
                                                  const std::vector<OutputFile>& files) {
    using Written = Result<std::vector<std::string>>;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) return Written::error("Cannot create folder " + dir, FailureKind::Write);
    std::vector<std::unique_ptr<ResultFile>> results;
    std::vector<ResultFile*> all;
    for (const OutputFile& file : files) {
        results.push_back(std::make_unique<ResultFile>((fs::path(dir) / file.name).string()));
        ResultFile& result = *results.back();
        if (!result.isOpen())
            return Written::error("Cannot create file: " + result.path(), FailureKind::Write);
        result.writer().text(file.content);
        all.push_back(&result);
    }
    if (Status st = commitResultFiles(all, {}); !st) return st.failure();
    std::vector<std::string> written;
    for (const ResultFile* f : all) written.push_back(f->path());
    return written;
}

}  // namespace kivra
