#pragma once

#include "model/result.h"

namespace kivra {

// The result of work that gives nothing but can fail: ok, or a failure whose message names file,
// record and token (an input failure unless a kind is given).
using Status = Result<void>;

}  // namespace kivra
