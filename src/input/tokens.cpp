#include "input/tokens.h"

#include <fstream>
#include <iterator>

namespace kivra {

bool isTokenSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::vector<std::string> splitTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && isTokenSpace(text[i])) ++i;
        std::size_t start = i;
        while (i < n && !isTokenSpace(text[i])) ++i;
        if (i > start) tokens.emplace_back(text, start, i - start);
    }
    return tokens;
}

std::optional<std::vector<std::string>> readFileTokens(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return splitTokens(text);
}

int countTokens(const std::string& path) {
    auto tokens = readFileTokens(path);
    return tokens ? static_cast<int>(tokens->size()) : 0;
}

bool fileReadable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

std::string cannotOpenMessage(const std::string& path) { return "Cannot open file: " + path; }

}  // namespace kivra
