#include "forms/results_folder.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace kivra::forms {

namespace {

struct Candidate {
    std::string path;
    std::optional<std::filesystem::file_time_type> time;
};

std::optional<std::filesystem::file_time_type> writeTime(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return time;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::optional<Mode> resultsModeOf(const std::string& folder) {
    const AllocationOutputPaths allocation = allocationOutputPaths(folder);
    const std::string nonSexed = nonSexedSimulationPaths(folder).globalResults;
    const std::string sexed = sexedSimulationPaths(folder).globalResults;
    std::optional<Mode> best;
    std::optional<std::filesystem::file_time_type> newest;
    auto consider = [&](const std::string& path, Mode mode) {
        const auto time = writeTime(path);
        if (time && (!newest || *time > *newest)) {
            newest = time;
            best = mode;
        }
    };
    consider(allocation.spreadsheet, firstLine(allocation.spreadsheet).rfind("SEXED", 0) == 0
                                         ? Mode::AllocationSexed
                                         : Mode::AllocationNonSexed);
    consider(nonSexed, Mode::SimulationNonSexed);
    consider(sexed, Mode::SimulationSexed);
    return best;
}

}  // namespace kivra::forms
