#pragma once

namespace kivra {

inline constexpr const char* InterruptedMessage =
    "Interrupted: the run stopped before its end and wrote no result file";

// Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) remove the result files still under their
// temporary names, print InterruptedMessage on stderr and end the program with 128 + the signal number
// (130, 143, 129). A signal that arrives while the finished files are being moved into place lets the
// run complete.
void installInterruptHandlers();

}  // namespace kivra
