#pragma once

#include <optional>
#include <string>

#include "app/project.h"

namespace kivra::forms {

// The mode whose results a project folder holds, from the result files there; the most recent run
// when it holds the results of several modes. Nothing when it holds none.
std::optional<Mode> resultsModeOf(const std::string& projectFolder);

inline constexpr const char* NoResultsMessage = "This folder holds no results of KIVRA: ";

}  // namespace kivra::forms
