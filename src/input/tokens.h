#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivra {

// Tokens are maximal runs of characters other than blank, tab, CR, LF, FF and VT.
bool isTokenSpace(char c);
std::vector<std::string> splitTokens(const std::string& text);

// The tokens of a file; nullopt when the file cannot be opened.
std::optional<std::vector<std::string>> readFileTokens(const std::string& path);

// Number of tokens of a file; a file that cannot be opened has 0 tokens.
int countTokens(const std::string& path);

bool fileReadable(const std::string& path);
std::string cannotOpenMessage(const std::string& path);

}  // namespace kivra
