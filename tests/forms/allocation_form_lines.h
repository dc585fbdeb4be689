// The names of the allocation forms and the lines a recording platform logs for them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace kivra::test {

using Log = std::vector<std::string>;

inline constexpr const char* SetupName = "allocation-setup-non-sexed";
inline constexpr const char* ChoiceName = "choice-of-loci-allocation-non-sexed";
inline constexpr const char* SequenceName = "cumulative-sequence-allocation-non-sexed";

inline std::string line(const std::string& verb, const std::string& form, const std::string& rest = "") {
    return verb + " " + form + rest;
}

// The final message of a completed run of project P in the fixture's folder.
inline std::string completed(const std::string& setup = SetupName) {
    return line("message", setup,
                ": Calculations completed!\n\nThe results are in the folder " +
                    (std::filesystem::current_path() / "P").string() + " [Open folder]");
}

}  // namespace kivra::test
