#include "model/run_record.h"

#include <ctime>
#include <filesystem>
#include <sstream>

namespace kivra {
namespace {

std::string cleanValue(std::string value) {
    for (char& c : value)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return value;
}

std::string isoTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string nameInFolder(const std::string& path, const std::string& folder) {
    const std::string prefix = folder + "/";
    if (!folder.empty() && path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

std::string runRecordText(const RunRecord& record, const std::string& folder,
                          const std::vector<RecordedFile>& files,
                          std::chrono::system_clock::time_point ended) {
    std::string text = "field\tvalue\tbytes\n";
    auto row = [&text](const std::string& field, const std::string& value, const std::string& bytes) {
        text += cleanValue(field) + '\t' + cleanValue(value) + '\t' + bytes + '\n';
    };
    row("program", KIVRA_VERSION_TEXT, "");
    row("started", isoTime(record.started), "");
    row("ended", isoTime(ended), "");
    for (const auto& [field, value] : record.facts) row(field, value, "");
    for (const RecordedFile& f : files) row("file", nameInFolder(f.path, folder), std::to_string(f.bytes));
    return text;
}

std::vector<std::string> recordedFileNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (header) {
            header = false;
            continue;
        }
        const std::size_t first = line.find('\t');
        if (first == std::string::npos || line.compare(0, first, "file") != 0) continue;
        const std::size_t second = line.find('\t', first + 1);
        names.push_back(
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    return names;
}

std::string commandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int k = 0; k < argc; ++k) {
        const std::string word = argv[k];
        if (k > 0) text += ' ';
        if (word.empty() || word.find_first_of(" '\"\\") != std::string::npos) {
            text += '\'';
            for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
            text += '\'';
        } else {
            text += word;
        }
    }
    return text;
}

}  // namespace kivra
