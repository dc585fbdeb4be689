#pragma once

namespace kivra {

// The final messages of a run, shared by the allocations and the simulations.
inline constexpr const char* CompletedMessage = "Calculations completed!";
inline constexpr const char* SteppingWarningMessage =
    "Some allelic distances not in step with the smallest difference. Please read the stepping error file !";
inline constexpr const char* CancelledMessage = "Calculations cancelled! No result file was written.";

}  // namespace kivra
