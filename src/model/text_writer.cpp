#include "model/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kivra {

namespace {

// "%g" of value into buffer (64 characters); the characters written. std::to_chars with a precision
// writes what printf writes with it, without printf's cost; infinities and NaNs go through printf for
// its spelling of them.
std::size_t putDouble(double value, char* buffer) {
    if (std::isfinite(value)) {
        const auto [end, error] = std::to_chars(buffer, buffer + 64, value, std::chars_format::general, 6);
        if (error == std::errc()) return static_cast<std::size_t>(end - buffer);
    }
    const int n = std::snprintf(buffer, 64, "%g", value);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

std::string formatDouble(double value) {
    char buffer[64];
    return std::string(buffer, putDouble(value, buffer));
}

TextWriter& TextWriter::num(double value) {
    if (discards()) return *this;
    char buffer[64];
    return text(std::string_view(buffer, putDouble(value, buffer)));
}

TextWriter& TextWriter::num(int value) {
    if (discards()) return *this;
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return text(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace kivra
