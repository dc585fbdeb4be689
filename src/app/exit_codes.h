#pragma once

namespace kivra {

// Exit codes of kivra-cli and kivra-mpi.
inline constexpr int ExitCompleted = 0;
inline constexpr int ExitInputError = 1;
inline constexpr int ExitUsageError = 2;
inline constexpr int ExitSteppingError = 3;

}  // namespace kivra
