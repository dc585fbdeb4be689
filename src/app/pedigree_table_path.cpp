#include "app/pedigree_table_path.h"

#include <filesystem>
#include <vector>

#include "locus_statistics/statistics_tables.h"
#include "model/project_lock.h"

namespace kivra {
namespace {

namespace fs = std::filesystem;

// Whether a and b name the same file: the same file on disk when both exist, else the same path.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path ca = fs::weakly_canonical(a, ec);
    const fs::path cb = fs::weakly_canonical(b, ec);
    return !ca.empty() && ca == cb;
}

}  // namespace

Result<std::string> pedigreeTableFile(const std::string& path, const RunSettings& s) {
    const auto refused = [](std::string message) { return Failure{FailureKind::Usage, std::move(message)}; };
    const std::string lead = "--table '" + path + "': ";
    if (path.empty()) return refused("--table: the pedigree table needs a file name");
    std::error_code ec;
    fs::path target = path;
    // A link (or a chain of links) is followed to the file it names, which may not exist yet.
    for (int depth = 0; fs::is_symlink(fs::symlink_status(target, ec)) && depth < 40; ++depth) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return refused(lead + "the link cannot be read (" + ec.message() + ")");
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return refused(lead + (fs::is_directory(status) ? "is a folder" : "is not a regular file"));
    const fs::path projectFolder = fs::path(s.paths.resultsText).parent_path();
    if (!fs::exists(status)) {
        // The project folder is made before the run, if need be.
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        if (!fs::is_directory(folder, ec) && !sameFile(folder, projectFolder))
            return refused(lead + "its folder " + folder.string() + " does not exist");
    }
    for (const std::string* input : {&s.parentsFile, &s.maleParentsFile, &s.femaleParentsFile,
                                     &s.offspringFile, &s.lociFile, &s.confidenceFile})
        if (!input->empty() && sameFile(target, *input))
            return refused(lead + "is an input file of the run (" + *input + ")");
    const AllocationOutputPaths& p = s.paths;
    const fs::path& folder = projectFolder;
    const std::vector<std::string> results = {p.resultsText,
                                              p.spreadsheet,
                                              p.matrices,
                                              p.service,
                                              p.sequenceResults,
                                              p.steppingError,
                                              p.runRecord,
                                              (folder / LocusStatisticsFileName).string(),
                                              (folder / ProjectLockName).string()};
    for (const std::string& result : results)
        if (!result.empty() && sameFile(target, result))
            return refused(lead + "is a result file of the run (" + result + ")");
    return target.string();
}

}  // namespace kivra
