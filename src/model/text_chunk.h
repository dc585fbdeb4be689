#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "model/text_writer.h"

namespace kivra {

// Collects the many small pieces of a text (cells, tabs, integers) in a fixed buffer and hands them
// to a writer in few large writes: the pieces cost a copy each, not a string append. Whatever is left
// goes to the writer when the chunk is flushed or destroyed.
class TextChunk {
  public:
    explicit TextChunk(TextWriter& out) : out_(&out) {}
    TextChunk(const TextChunk&) = delete;
    TextChunk& operator=(const TextChunk&) = delete;
    ~TextChunk() { flush(); }

    TextChunk& text(std::string_view s) {
        if (s.size() > Capacity - size_) {
            flush();
            if (s.size() > Capacity) {
                out_->text(s);
                return *this;
            }
        }
        std::memcpy(buffer_ + size_, s.data(), s.size());
        size_ += s.size();
        return *this;
    }
    TextChunk& repeat(char c, int count) {
        while (count > 0) {
            if (size_ == Capacity) flush();
            const std::size_t n = std::min(static_cast<std::size_t>(count), Capacity - size_);
            for (std::size_t k = 0; k < n; ++k) buffer_[size_ + k] = c;  // mostly one or two tabs
            size_ += n;
            count -= static_cast<int>(n);
        }
        return *this;
    }
    TextChunk& tab(int count = 1) { return repeat('\t', count); }
    TextChunk& endl(int count = 1) {
        for (int k = 0; k < count; ++k) text("\r\n");
        return *this;
    }
    // An integer in decimal, as TextWriter::num writes it.
    TextChunk& num(int value) {
        if (Capacity - size_ < IntRoom) flush();
        size_ =
            static_cast<std::size_t>(std::to_chars(buffer_ + size_, buffer_ + Capacity, value).ptr - buffer_);
        return *this;
    }
    // An integer in decimal with zeros in front up to digits characters (as padAllele writes it).
    TextChunk& padded(int value, int digits) {
        char digitsText[IntRoom];
        const char* end = std::to_chars(digitsText, digitsText + IntRoom, value).ptr;
        const auto n = static_cast<std::size_t>(end - digitsText);
        if (static_cast<int>(n) < digits) repeat('0', digits - static_cast<int>(n));
        if (Capacity - size_ < IntRoom) flush();
        // A copy of the whole (fixed) room is cheaper than one of the digits' varying length.
        std::memcpy(buffer_ + size_, digitsText, IntRoom);
        size_ += n;
        return *this;
    }
    void flush() {
        if (size_ == 0) return;
        out_->text(std::string_view(buffer_, size_));
        size_ = 0;
    }

  private:
    static constexpr std::size_t Capacity = 1024;
    static constexpr std::size_t IntRoom = 16;  // any int in decimal

    TextWriter* out_;
    char buffer_[Capacity];
    std::size_t size_ = 0;
};

}  // namespace kivra
