#include "model/text_writer.h"

#include <cstdio>

namespace kivra {

std::string formatDouble(double value) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

TextWriter& TextWriter::num(double value) {
    return discards() ? *this : text(formatDouble(value));
}

}  // namespace kivra
