#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivra::results {

// A result file read back for display: its lines without line ends (LF or CR LF), split on demand.
struct ResultText {
    std::string name;  // the file's name as shown to the user
    std::vector<std::string> lines;
};

// Reads a whole result file; nothing when it does not exist or cannot be read.
std::optional<ResultText> readResultText(const std::string& path);

std::vector<std::string> splitCells(const std::string& line, char separator = '\t');

// The cell as a number when it is one whole number text ("0.5", "1e-05", "3"); nothing otherwise.
std::optional<double> parseNumber(const std::string& cell);

// The message for a file that does not hold what its kind of file holds at a line (1-based).
std::string malformedMessage(const ResultText& file, std::size_t line, const std::string& what);

}  // namespace kivra::results
