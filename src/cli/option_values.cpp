#include "cli/option_values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kivra::cli {
namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int locusIndex(const ParentageData& data, const std::string& name) {
    for (int l = 0; l < data.locusCount; ++l)
        if (data.locusNames[l] == name) return l;
    return -1;
}

std::string unknownLocusMessage(const char* option, const std::string& name, const std::string& lociFile,
                                const ParentageData& data) {
    std::string known;
    for (int l = 0; l < data.locusCount; ++l) known += (l ? ", " : "") + data.locusNames[l];
    return std::string(option) + ": unknown locus name '" + name + "' (not in " + lociFile +
           "; its loci are " + known + ")";
}

}  // namespace

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    // Without this test a blank list would yield one empty name, because the loop pushes before it
    // looks for the end.
    if (trimmed(list).empty()) return names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // For the last name comma is npos, and substr cuts the oversized length down to the end of
        // the text. Empty entries are kept: "A,,B" gives A, an empty name and B.
        names.push_back(trimmed(list.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

std::optional<int> parseInteger(const std::string& text) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseDouble(const std::string& text) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" to the end without ERANGE, so it takes isfinite to refuse
    // them.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string lociChoiceFromNames(const std::optional<std::string>& use,
                                const std::optional<std::string>& sequence, const std::string& lociFile,
                                const ParentageData& data, LociChoice& choice) {
    if (use) {
        for (const std::string& name : splitNames(*use)) {
            const int l = locusIndex(data, name);
            if (l < 0) return unknownLocusMessage("--use", name, lociFile, data);
            choice.lociChecked[l] = true;
        }
        return {};
    }
    if (sequence) {
        choice.cumulativeSequence = true;
        const std::vector<std::string> names = splitNames(*sequence);
        for (std::size_t k = 0; k < names.size(); ++k) {
            const int l = locusIndex(data, names[k]);
            if (l < 0) return unknownLocusMessage("--sequence", names[k], lociFile, data);
            if (choice.sequenceIndices[l] != 0) return "--sequence: locus '" + names[k] + "' is named twice";
            choice.sequenceIndices[l] = static_cast<int>(k) + 1;
        }
        if (static_cast<int>(names.size()) != data.locusCount)
            return "--sequence must name every locus of " + lociFile + " once (" +
                   std::to_string(names.size()) + " of " + std::to_string(data.locusCount) + " named)";
        return {};
    }
    choice.allLoci = true;
    return {};
}

int threadsFrom(int option) {
    if (option > 0) return option;
    if (const char* env = std::getenv("KIVRA_THREADS")) {
        if (auto n = parseInteger(env); n && *n > 0) return *n;
    }
    return 0;
}

}  // namespace kivra::cli
