#include "import/table_cells.h"

#include <cctype>
#include <cstdlib>

namespace kivra {
namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

}  // namespace

bool MissingCodes::matches(const std::string& cell) const {
    if (cell.empty()) return true;
    for (const auto& code : codes)
        if (equalIgnoringCase(cell, code)) return true;
    const auto size = parseSize(cell, true);
    return size && *size == 0.0;
}

std::string MissingCodes::listed() const {
    std::string text;
    for (const auto& code : codes) text += code + ", ";
    return text + "empty";
}

std::optional<double> parseSize(const std::string& cell, bool decimalComma) {
    std::string text;
    int digits = 0, marks = 0;
    for (char c : cell) {
        if (c >= '0' && c <= '9') {
            ++digits;
            text += c;
        } else if (c == '.' || (decimalComma && c == ',')) {
            if (++marks > 1 || digits == 0) return std::nullopt;
            text += '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || text.back() == '.' || digits > 12) return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

std::optional<std::pair<std::string, std::string>> splitAllelePair(const std::string& cell) {
    std::size_t at = cell.find_first_of("/|");
    if (at == std::string::npos) at = cell.find('-', 1);
    if (at == std::string::npos || cell.empty()) return std::nullopt;
    return std::make_pair(trimmed(cell.substr(0, at)), trimmed(cell.substr(at + 1)));
}

bool looksLikeAllelePair(const std::string& cell) {
    return splitAllelePair(cell).has_value();
}

}  // namespace kivra
