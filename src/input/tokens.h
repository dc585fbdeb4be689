#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivra {

// Tokens are maximal runs of characters other than blank, tab, CR, LF, FF and VT.
bool isTokenSpace(char c);
std::vector<std::string> splitTokens(const std::string& text);

using FileTokens = std::shared_ptr<const std::vector<std::string>>;

// The tokens of a file; null when the file cannot be opened.
FileTokens sharedFileTokens(const std::string& path);

// The same as a copy; nullopt when the file cannot be opened.
std::optional<std::vector<std::string>> readFileTokens(const std::string& path);

// Number of tokens of a file; a file that cannot be opened has 0 tokens.
int countTokens(const std::string& path);

bool fileReadable(const std::string& path);

// While an object of this type lives, each file is read and split once and its tokens reused by
// readFileTokens: the checks of a confirmation and the run that follows see the same contents.
class TokenCacheScope {
  public:
    TokenCacheScope();
    ~TokenCacheScope();
    TokenCacheScope(const TokenCacheScope&) = delete;
    TokenCacheScope& operator=(const TokenCacheScope&) = delete;
};
std::string cannotOpenMessage(const std::string& path);

}  // namespace kivra
