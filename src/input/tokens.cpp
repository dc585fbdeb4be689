#include "input/tokens.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "input/input_errors.h"

namespace kivra {

bool isTokenSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Splits text that arrives in pieces; a token may run across pieces.
class TokenSplitter {
  public:
    explicit TokenSplitter(TokenList& list) : list_(list) {}

    // False once a limit is passed; the rest of the input is then not looked at.
    bool feed(std::string_view piece) {
        std::size_t i = 0;
        const std::size_t n = piece.size();
        while (i < n) {
            if (!inToken_) {
                while (i < n && isTokenSpace(piece[i])) ++i;
                if (i == n) break;
                if (list_.size() == MaxFileTokens) return stop(ReadState::TooManyTokens);
                inToken_ = true;
                tokenLength_ = 0;
            }
            const std::size_t start = i;
            while (i < n && !isTokenSpace(piece[i])) ++i;
            tokenLength_ += i - start;
            if (tokenLength_ > MaxTokenLength) {
                list_.appendCharacters(piece.substr(start, i - start));
                return stop(ReadState::TokenTooLong);
            }
            list_.appendCharacters(piece.substr(start, i - start));
            if (i < n) closeToken();
        }
        return true;
    }

    void finish() {
        if (inToken_) closeToken();
    }
    ReadState state() const { return state_; }

  private:
    void closeToken() {
        list_.endToken();
        inToken_ = false;
    }
    bool stop(ReadState state) {
        state_ = state;
        return false;
    }

    TokenList& list_;
    bool inToken_ = false;
    std::size_t tokenLength_ = 0;
    ReadState state_ = ReadState::Read;
};

}  // namespace

TokenList splitTokens(std::string_view text) {
    TokenList list;
    TokenSplitter splitter(list);
    splitter.feed(text);
    splitter.finish();
    return list;
}

Status FileTokens::status() const {
    switch (state) {
        case ReadState::Read:
            return {};
        case ReadState::CannotOpen:
            return Status::error(cannotOpenMessage(path));
        case ReadState::TooManyTokens:
            return Status::error(fileTooLargeMessage(path));
        case ReadState::TokenTooLong:
            return Status::error(tokenTooLongMessage(path, tooLongStart));
        case ReadState::OutOfMemory:
            return Status::error(notEnoughMemoryMessage(path), FailureKind::Memory);
    }
    return {};
}

FileTokens readFileTokens(const std::string& path) {
    FileTokens result;
    result.path = path;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.state = ReadState::CannotOpen;
        return result;
    }
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            result.state = ReadState::CannotOpen;
            return result;
        }
        auto list = std::make_shared<TokenList>();
        // A regular file's tokens never hold more characters than the file.
        const auto size =
            std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
        if (!ec && size > 0)
            list->reserveCharacters(
                static_cast<std::size_t>(std::min<std::uintmax_t>(size, MaxFileTokens * MaxTokenLength)));
        TokenSplitter splitter(*list);
        std::string buffer(1 << 16, '\0');
        bool start = true;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::size_t got = static_cast<std::size_t>(in.gcount());
            if (got == 0) break;
            std::string_view piece(buffer.data(), got);
            // Editors and spreadsheets on Windows start a UTF-8 file with a byte order mark: it is not
            // part of the first identifier or locus name.
            if (start && piece.substr(0, ByteOrderMark.size()) == ByteOrderMark)
                piece.remove_prefix(ByteOrderMark.size());
            start = false;
            if (!splitter.feed(piece)) break;
        }
        if (in.bad()) {
            result.state = ReadState::CannotOpen;
            return result;
        }
        result.state = splitter.state();
        if (result.state == ReadState::TokenTooLong)
            result.tooLongStart = std::string(list->openToken().substr(0, 64));
        if (result.state == ReadState::Read) {
            splitter.finish();
            result.tokens = std::move(list);
        }
        return result;
    } catch (const std::bad_alloc&) {
        result.state = ReadState::OutOfMemory;
        result.tokens = std::make_shared<const TokenList>();
        return result;
    } catch (const std::ios_base::failure&) {
        result.state = ReadState::CannotOpen;
        return result;
    }
}

const FileTokens& TokenCache::file(const std::string& path) {
    auto found = files_.find(path);
    if (found == files_.end()) found = files_.emplace(path, readFileTokens(path)).first;
    return found->second;
}

int countTokens(const std::string& path, TokenCache& files) {
    return static_cast<int>(files.file(path).list().size());
}

std::string cannotOpenMessage(const std::string& path) {
    return "Cannot open file: " + path;
}

}  // namespace kivra
