#pragma once

#include <string>
#include <string_view>

namespace kivra {

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool isUtf8(std::string_view text);

// Each byte as the Latin-1 character of that code: bytes below 0x80 stay, the others take two bytes.
std::string latin1ToUtf8(std::string_view text);

// The text itself when it is UTF-8, else the text read as Latin-1 and written as UTF-8.
std::string asUtf8(std::string_view text);

}  // namespace kivra
