#pragma once

#include <string>

#include "command_line/manual_page.h"

namespace kivra::cli {

// The page of kivra-cli with the example data sets installed in examplesFolder.
command_line::ManualPageInfo kivraCliManualPage(const std::string& examplesFolder);

}  // namespace kivra::cli
