#pragma once

#include <string>
#include <string_view>

namespace kivra {

// A token as shown in a message: long ones are cut and control characters (a binary file's bytes)
// shown as '?' so the message stays readable.
std::string shownToken(std::string_view token);

// The limit of a stored name (identifier, locus name), which is one of bytes: " (at most 15 bytes)",
// and for a name of letters beyond ASCII its own length in bytes and why it is longer than it looks.
std::string byteLimitNote(std::string_view name, int limit);

// Messages for input beyond what the program can store or read.
std::string tooManyLociMessage(const std::string& path, int count);
std::string noLociMessage(const std::string& path);
std::string locusNameTooLongMessage(const std::string& path, const std::string& name);
std::string identifierTooLongMessage(const std::string& path, const std::string& id);
std::string tooManyRecordsMessage(const std::string& path, const std::string& id);
std::string invalidGenotypeTokenMessage(const std::string& path, const std::string& id,
                                        const std::string& token);
// A parental genotype whose length differs from the run's first genotype (2 x digits characters).
std::string parentalTokenLengthMessage(const std::string& path, const std::string& id,
                                       const std::string& token, int digits);
std::string incompleteRecordMessage(const std::string& path, const std::string& id);
std::string tooManyAllelesMessage(const std::string& locusName, const std::string& path);

// Files that reading gave up on.
std::string fileTooLargeMessage(const std::string& path);
std::string tokenTooLongMessage(const std::string& path, const std::string& tokenStart);
std::string notEnoughMemoryMessage(const std::string& path);

}  // namespace kivra
