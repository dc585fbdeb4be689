#pragma once

#include <cerrno>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace kivra {

// Writes result text with the program's output rules: every line ends with CR LF, doubles in C "%g"
// form (six significant digits), integers in decimal. Texts are written byte for byte.
class TextWriter {
  public:
    explicit TextWriter(std::ostream& out) : out_(&out) {}
    // A writer that appends to a string: texts made in memory, without the costs of a stream.
    explicit TextWriter(std::string& out) : string_(&out) {}
    // A writer that discards everything: for texts (traces) a run formats only when they are kept.
    TextWriter() = default;

    TextWriter& text(std::string_view s) {
        if (string_) {
            string_->append(s);
            return *this;
        }
        if (!out_) return *this;
        out_->write(s.data(), static_cast<std::streamsize>(s.size()));
        noteFailure();
        return *this;
    }
    TextWriter& tab(int count = 1) { return repeat('\t', count); }
    TextWriter& endl(int count = 1) {
        for (int k = 0; k < count; ++k) text("\r\n");
        return *this;
    }
    TextWriter& num(int value);
    TextWriter& num(double value);
    TextWriter& repeat(char c, int count) {
        if (string_) {
            if (count > 0) string_->append(static_cast<std::size_t>(count), c);
            return *this;
        }
        if (!out_) return *this;
        for (int k = 0; k < count; ++k) out_->put(c);
        noteFailure();
        return *this;
    }
    // Left-justified in a field of width characters; longer text is written whole.
    TextWriter& leftField(std::string_view s, int width) {
        if (discards()) return *this;
        text(s);
        if (static_cast<int>(s.size()) < width) repeat(' ', width - static_cast<int>(s.size()));
        return *this;
    }
    void flush() {
        if (!out_) return;
        out_->flush();
        noteFailure();
    }

    // Whether everything written is discarded (a writer made with no stream).
    bool discards() const { return out_ == nullptr && string_ == nullptr; }

    // Whether a write has failed, and the system's error number at the first failure (0 if none given).
    bool failed() const { return failed_; }
    int failureErrno() const { return failureErrno_; }

  private:
    void noteFailure() {
        if (!failed_ && !out_->good()) {
            failed_ = true;
            failureErrno_ = errno;
        }
    }

    std::ostream* out_ = nullptr;
    std::string* string_ = nullptr;
    bool failed_ = false;
    int failureErrno_ = 0;
};

std::string formatDouble(double value);

// Text kept in memory. Running out of memory while writing it throws std::bad_alloc, where a plain
// string stream would only mark itself bad and lose the rest of the text.
class TextBuffer : public std::ostringstream {
  public:
    TextBuffer() { exceptions(std::ios::badbit); }
};

}  // namespace kivra
