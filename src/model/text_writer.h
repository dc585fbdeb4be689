#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

namespace kivra {

// Writes result text with the program's output rules: every line ends with CR LF, doubles in C "%g"
// form (six significant digits), integers in decimal. Texts are written byte for byte.
class TextWriter {
  public:
    explicit TextWriter(std::ostream& out) : out_(&out) {}

    TextWriter& text(std::string_view s) {
        out_->write(s.data(), static_cast<std::streamsize>(s.size()));
        return *this;
    }
    TextWriter& tab(int count = 1) { return repeat('\t', count); }
    TextWriter& endl(int count = 1) {
        for (int k = 0; k < count; ++k) out_->write("\r\n", 2);
        return *this;
    }
    TextWriter& num(int value) { return text(std::to_string(value)); }
    TextWriter& num(double value);
    TextWriter& repeat(char c, int count) {
        for (int k = 0; k < count; ++k) out_->put(c);
        return *this;
    }
    // Left-justified in a field of width characters; longer text is written whole.
    TextWriter& leftField(std::string_view s, int width) {
        text(s);
        if (static_cast<int>(s.size()) < width) repeat(' ', width - static_cast<int>(s.size()));
        return *this;
    }
    void flush() { out_->flush(); }

  private:
    std::ostream* out_;
};

std::string formatDouble(double value);

// A result file created (truncated) when constructed; a file that cannot be created receives nothing.
class ResultFile {
  public:
    ResultFile() : writer_(stream_) {}
    explicit ResultFile(const std::string& path) : writer_(stream_) { open(path); }
    void open(const std::string& path) {
        path_ = path;
        stream_.open(path, std::ios::binary | std::ios::trunc);
    }
    bool isOpen() const { return stream_.is_open(); }
    void close() {
        if (stream_.is_open()) stream_.close();
    }
    const std::string& path() const { return path_; }
    TextWriter& writer() { return writer_; }

  private:
    std::ofstream stream_;
    TextWriter writer_;
    std::string path_;
};

}  // namespace kivra
