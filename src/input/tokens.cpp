#include "input/tokens.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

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

namespace {

// A folder, or a file that fails while being read, cannot be opened as an input file.
FileTokens readAndSplit(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return nullptr;
        return std::make_shared<const std::vector<std::string>>(splitTokens(text));
    } catch (const std::ios_base::failure&) {
        return nullptr;
    }
}

struct TokenCache {
    std::mutex mutex;
    int scopes = 0;
    std::map<std::string, FileTokens> files;
};

TokenCache& tokenCache() {
    static TokenCache cache;
    return cache;
}

}  // namespace

TokenCacheScope::TokenCacheScope() {
    std::lock_guard<std::mutex> lock(tokenCache().mutex);
    ++tokenCache().scopes;
}

TokenCacheScope::~TokenCacheScope() {
    std::lock_guard<std::mutex> lock(tokenCache().mutex);
    if (--tokenCache().scopes == 0) tokenCache().files.clear();
}

FileTokens sharedFileTokens(const std::string& path) {
    TokenCache& cache = tokenCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.scopes == 0) return readAndSplit(path);
    auto found = cache.files.find(path);
    if (found == cache.files.end()) found = cache.files.emplace(path, readAndSplit(path)).first;
    return found->second;
}

std::optional<std::vector<std::string>> readFileTokens(const std::string& path) {
    FileTokens tokens = sharedFileTokens(path);
    if (!tokens) return std::nullopt;
    return *tokens;
}

int countTokens(const std::string& path) {
    auto tokens = sharedFileTokens(path);
    return tokens ? static_cast<int>(tokens->size()) : 0;
}

bool fileReadable(const std::string& path) {
    return sharedFileTokens(path) != nullptr;
}

std::string cannotOpenMessage(const std::string& path) {
    return "Cannot open file: " + path;
}

}  // namespace kivra
