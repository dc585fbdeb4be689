#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/capacities.h"
#include "model/status.h"

namespace kivra {

// Tokens are maximal runs of characters other than blank, tab, CR, LF, FF and VT.
bool isTokenSpace(char c);

// Limits of what is read from one file. No file the program can use comes near them: a genotype
// file holds at most MaxIndividuals records of at most 1 + MaxLoci tokens, and the checks count a
// token only up to 1000 characters. Reading stops as soon as either limit is passed, so a huge or
// endless input (a device, a wrong file) costs neither memory nor time.
inline constexpr std::size_t MaxFileTokens = static_cast<std::size_t>(MaxIndividuals) * (MaxLoci + 1);
inline constexpr std::size_t MaxTokenLength = 1000;

// The tokens of one text. Their characters are kept once, back to back, and every token is a view
// into them: memory is the token characters plus four bytes a token, never a string per token.
class TokenList {
  public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t k) const {
        const std::uint32_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(chars_.data() + begin, ends_[k] - begin);
    }

    class Iterator {
      public:
        Iterator(const TokenList* list, std::size_t k) : list_(list), k_(k) {}
        std::string_view operator*() const { return (*list_)[k_]; }
        Iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return k_ != other.k_; }

      private:
        const TokenList* list_;
        std::size_t k_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void reserveCharacters(std::size_t count) { chars_.reserve(count); }
    // Appends characters to the token being built; endToken closes it.
    void appendCharacters(std::string_view part) { chars_.append(part); }
    void endToken() { ends_.push_back(static_cast<std::uint32_t>(chars_.size())); }
    // The characters appended since the last endToken.
    std::string_view openToken() const {
        const std::size_t begin = ends_.empty() ? 0 : ends_.back();
        return std::string_view(chars_).substr(begin);
    }

  private:
    std::string chars_;
    std::vector<std::uint32_t> ends_;
};

TokenList splitTokens(std::string_view text);

enum class ReadState {
    Read,
    CannotOpen,     // missing, a folder, or failing while read
    TooManyTokens,  // more than MaxFileTokens
    TokenTooLong,   // a token of more than MaxTokenLength characters
    OutOfMemory,
};

// What reading one file gave. tokens is never null: a file that was not read has no tokens
// (the checks read an unopenable file as empty).
struct FileTokens {
    std::string path;
    ReadState state = ReadState::Read;
    std::shared_ptr<const TokenList> tokens = std::make_shared<const TokenList>();
    std::string tooLongStart;  // the first characters of the token that was too long

    bool read() const { return state == ReadState::Read; }
    bool openable() const { return state != ReadState::CannotOpen; }
    const TokenList& list() const { return *tokens; }
    // Ok when read; otherwise the message naming the file.
    Status status() const;
};

// Reads and splits a file, stopping at the first limit passed.
FileTokens readFileTokens(const std::string& path);

// Each file read once while the cache lives: the checks of a confirmation see one reading of every
// file. Only for files nobody writes meanwhile; an engine that rewrites files does not read them
// through a cache (it reads back the text it wrote, see appendRecords).
class TokenCache {
  public:
    const FileTokens& file(const std::string& path);

  private:
    std::map<std::string, FileTokens> files_;
};

// Number of tokens of a file; a file that cannot be opened has 0 tokens.
int countTokens(const std::string& path, TokenCache& files);

std::string cannotOpenMessage(const std::string& path);

}  // namespace kivra
