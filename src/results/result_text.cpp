#include "results/result_text.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kivra::results {

std::optional<ResultText> readResultText(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    ResultText file;
    file.name = std::filesystem::path(path).filename().string();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(std::move(line));
    }
    if (in.bad()) return std::nullopt;
    return file;
}

std::vector<std::string> splitCells(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        cells.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return cells;
}

std::optional<double> parseNumber(const std::string& cell) {
    if (cell.empty() || cell.front() == ' ' || cell.front() == '\t') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    if (end != cell.c_str() + cell.size() || errno == ERANGE) return std::nullopt;
    return value;
}

std::string malformedMessage(const ResultText& file, std::size_t line, const std::string& what) {
    std::ostringstream text;
    text << file.name << ", line " << line << ": " << what;
    return text.str();
}

}  // namespace kivra::results
