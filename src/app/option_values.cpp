#include "app/option_values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kivra {
namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The first locus of that name from locus `from` on, or -1.
int locusIndex(const ParentageData& data, const std::string& name, int from = 0) {
    for (int l = from; l < data.locusCount; ++l)
        if (data.locusNames[l] == name) return l;
    return -1;
}

int occurrences(const ParentageData& data, const std::string& name) {
    int count = 0;
    for (int l = 0; l < data.locusCount; ++l)
        if (data.locusNames[l] == name) ++count;
    return count;
}

std::string unknownLocusMessage(const char* option, const std::string& name, const std::string& lociFile,
                                const ParentageData& data) {
    std::string known, withComma;
    for (int l = 0; l < data.locusCount; ++l) {
        known += (l ? ", " : "") + data.locusNames[l];
        if (data.locusNames[l].find(',') != std::string::npos)
            withComma += (withComma.empty() ? "" : " ") + data.locusNames[l];
    }
    std::string message = std::string(option) + ": unknown locus name '" + name + "' (not in " + lociFile +
                          "; its loci are " + known + ")";
    if (!withComma.empty())
        message += "; a name that contains a comma cannot be given here, since commas separate the names: " +
                   withComma;
    return message;
}

}  // namespace

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    if (trimmed(list).empty()) return names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        names.push_back(trimmed(list.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

std::optional<int> parseInteger(const std::string& text) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') return std::nullopt;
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
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

Status lociChoiceFromNames(const std::optional<std::string>& use, const std::optional<std::string>& sequence,
                           const std::string& lociFile, const ParentageData& data, LociChoice& choice) {
    const auto refused = [](std::string message) {
        return Status::error(std::move(message), FailureKind::Usage);
    };
    if (use) {
        // A name ticks every locus of that name.
        for (const std::string& name : splitNames(*use)) {
            if (locusIndex(data, name) < 0)
                return refused(unknownLocusMessage("--use", name, lociFile, data));
            for (int l = locusIndex(data, name); l >= 0; l = locusIndex(data, name, l + 1))
                choice.lociChecked[l] = true;
        }
        return {};
    }
    if (sequence) {
        choice.cumulativeSequence = true;
        const std::vector<std::string> names = splitNames(*sequence);
        for (std::size_t k = 0; k < names.size(); ++k) {
            // Each occurrence of a name goes to the next locus of that name, in file order.
            int l = locusIndex(data, names[k]);
            if (l < 0) return refused(unknownLocusMessage("--sequence", names[k], lociFile, data));
            while (l >= 0 && choice.sequenceIndices[l] != 0) l = locusIndex(data, names[k], l + 1);
            if (l < 0) {
                const int inFile = occurrences(data, names[k]);
                if (inFile == 1) return refused("--sequence: locus '" + names[k] + "' is named twice");
                return refused("--sequence: locus '" + names[k] + "' is named more often than " + lociFile +
                               " has it (" + std::to_string(inFile) + " times)");
            }
            choice.sequenceIndices[l] = static_cast<int>(k) + 1;
        }
        if (static_cast<int>(names.size()) != data.locusCount)
            return refused("--sequence must name every locus of " + lociFile + " once (" +
                           std::to_string(names.size()) + " of " + std::to_string(data.locusCount) +
                           " named)");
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

}  // namespace kivra
