#include "input/input_errors.h"

#include "input/tokens.h"
#include "model/capacities.h"

namespace kivra {

std::string shownToken(std::string_view token) {
    constexpr std::size_t Longest = 40;
    std::string text(token.substr(0, Longest));
    if (token.size() > Longest) text += "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

std::string byteLimitNote(std::string_view name, int limit) {
    bool ascii = true;
    for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return " (at most " + std::to_string(limit) + " bytes)";
    return " (" + std::to_string(name.size()) + " bytes, at most " + std::to_string(limit) +
           "; a letter with an accent takes 2 bytes or more)";
}

std::string tooManyLociMessage(const std::string& path, int count) {
    return "Too many loci in file " + path + ": " + std::to_string(count) + " names, at most " +
           std::to_string(MaxLoci) + " loci are allowed";
}

std::string noLociMessage(const std::string& path) {
    return "No locus names in file " + path + ": the names of loci file must name at least one locus";
}

std::string locusNameTooLongMessage(const std::string& path, const std::string& name) {
    return "Locus name too long in file " + path + ": " + shownToken(name) +
           byteLimitNote(name, MaxLocusNameLength);
}

std::string identifierTooLongMessage(const std::string& path, const std::string& id) {
    return "Identifier too long in file " + path + ": " + shownToken(id) +
           byteLimitNote(id, MaxIdentifierLength);
}

std::string tooManyRecordsMessage(const std::string& path, const std::string& id) {
    return "Too many records: at most " + std::to_string(MaxIndividuals) +
           " records are allowed in all files together (file " + path + ", record " + id + ")";
}

std::string invalidGenotypeTokenMessage(const std::string& path, const std::string& id,
                                        const std::string& token) {
    return "Invalid genotype in file " + path + ", record " + shownToken(id) + ": " + shownToken(token) +
           " (a genotype is " + "written with digits only, at most " +
           std::to_string(MaxGenotypeTokenDigits) + ")";
}

std::string parentalTokenLengthMessage(const std::string& path, const std::string& id,
                                       const std::string& token, int digits) {
    return "Parental genotype of another length in file " + path + ", record " + shownToken(id) + ": " +
           shownToken(token) + " (the genotypes of this run have " + std::to_string(2 * digits) +
           " digits, as the first one)";
}

std::string incompleteRecordMessage(const std::string& path, const std::string& id) {
    return "Incomplete record in file " + path + ": " + id;
}

std::string tooManyAllelesMessage(const std::string& locusName, const std::string& path) {
    return "Too many distinct allele sizes at locus " + locusName + " in file " + path + ": at most " +
           std::to_string(MaxAllelesPerLocus) + " are allowed";
}

std::string fileTooLargeMessage(const std::string& path) {
    return "File too large: " + path + " (more than " + std::to_string(MaxFileTokens) + " tokens; at most " +
           std::to_string(MaxIndividuals) + " records of " + std::to_string(MaxLoci + 1) +
           " tokens are allowed)";
}

std::string tokenTooLongMessage(const std::string& path, const std::string& tokenStart) {
    return "Token too long in file " + path + ": " + shownToken(tokenStart) + " (at most " +
           std::to_string(MaxTokenLength) + " characters)";
}

std::string notEnoughMemoryMessage(const std::string& path) {
    return "Not enough memory to read " + path;
}

}  // namespace kivra
