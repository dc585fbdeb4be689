#include "app/exit_codes.h"

namespace kivra {

int exitCodeOf(FailureKind kind) {
    switch (kind) {
        case FailureKind::Usage:
            return ExitUsageError;
        case FailureKind::Stepping:
            return ExitSteppingError;
        case FailureKind::Input:
        case FailureKind::Write:
        case FailureKind::Memory:
        case FailureKind::Interrupted:
            return ExitInputError;
    }
    return ExitInputError;
}

int exitCodeOf(RunResult result) {
    switch (result) {
        case RunResult::Completed:
            return ExitCompleted;
        case RunResult::SteppingError:
            return ExitSteppingError;
        case RunResult::InputError:
        case RunResult::Failed:
        case RunResult::Cancelled:  // the command line stops a run by a signal instead
            return ExitInputError;
    }
    return ExitInputError;
}

int reportFailure(const Failure& failure, std::ostream& err) {
    if (!failure.message.empty()) err << failure.message << '\n';
    return exitCodeOf(failure.kind);
}

}  // namespace kivra
