#pragma once

#include "allocation/run_settings.h"

namespace kivra::cli {

// A progress line on stderr ("offspring done / total", per pass) when stderr is a terminal;
// an empty callback otherwise.
ProgressCallback terminalProgress();

}  // namespace kivra::cli
