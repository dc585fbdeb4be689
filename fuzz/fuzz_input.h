#pragma once

// Shared pieces of the fuzz targets: one fuzzed input cut into settings bytes and files, and a
// private working folder for the files a target writes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kivra::fuzz {

// The parts of an input are separated by this byte (ASCII record separator); the seed corpora
// are built the same way by scripts/fuzz.
inline constexpr char PartSeparator = '\x1e';

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next settings byte (0 once the input is used up).
    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    // The next part up to a separator (or the end).
    std::string part() {
        const std::size_t end = rest_.find(PartSeparator);
        std::string text(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return text;
    }

  private:
    std::string_view rest_;
};

// Creates a fresh folder under the temporary folder and makes it the working folder.
void enterWorkingFolder();

void writeFile(const std::string& path, const std::string& bytes);

// Every file of the project folder with its bytes, the files removed (the folder stays). The run
// record says when the run started and ended: the clock is no part of the results, so Run.tsv is
// kept without those lines.
std::map<std::string, std::string> takeProjectFiles(const std::string& folder);

}  // namespace kivra::fuzz
