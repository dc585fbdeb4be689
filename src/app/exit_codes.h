#pragma once

#include <ostream>
#include <string>

#include "model/status.h"

namespace kivra {

// Exit codes of kivra-cli and kivra-mpi.
inline constexpr int ExitCompleted = 0;
inline constexpr int ExitInputError = 1;
inline constexpr int ExitUsageError = 2;
inline constexpr int ExitSteppingError = 3;

// The exit code of a failure (an input, a field, a write, memory, an interruption reported as a result: 1;
// usage: 2; stepping: 3) and of the end of a run. A signal ends the program with 128 + its number
// instead (app/interruption.h).
int exitCodeOf(FailureKind kind);
int exitCodeOf(RunResult result);
// The kind of failure of a run that did not complete.
FailureKind failureKindOf(RunResult result);
// How a run ended as a result: ok when it completed, else the failure of its kind with its message.
Status runEnd(RunResult result, std::string message);
// 0 when ok, else the exit code of its failure.
int exitCodeOf(const Status& end);

// A failure as the command line reports it: its message on err (when it has one), and its exit code.
int reportFailure(const Failure& failure, std::ostream& err);
// The end of a command as the command line reports it: nothing when ok, else the failure's message on
// err, or on out for a stepping failure (whose message is the run's final message); its exit code.
int reportEnd(const Status& end, std::ostream& out, std::ostream& err);

}  // namespace kivra
