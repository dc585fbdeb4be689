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

int exitCodeOf(const Status& end) {
    return end ? ExitCompleted : exitCodeOf(end.kind());
}

int reportFailure(const Failure& failure, std::ostream& err) {
    if (!failure.message.empty()) err << failure.message << '\n';
    return exitCodeOf(failure.kind);
}

int reportEnd(const Status& end, std::ostream& out, std::ostream& err) {
    if (end) return ExitCompleted;
    return reportFailure(end.failure(), end.kind() == FailureKind::Stepping ? out : err);
}

}  // namespace kivra
