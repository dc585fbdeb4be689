#include "app/exit_codes.h"

namespace kivra {

int exitCodeOf(FailureKind kind) {
    switch (kind) {
        case FailureKind::Usage:
            return ExitUsageError;
        case FailureKind::Stepping:
            return ExitSteppingError;
        case FailureKind::Input:
        case FailureKind::Field:
        case FailureKind::Write:
        case FailureKind::Memory:
        case FailureKind::Interrupted:
            return ExitInputError;
    }
    return ExitInputError;
}

FailureKind failureKindOf(RunResult result) {
    switch (result) {
        case RunResult::SteppingError:
            return FailureKind::Stepping;
        case RunResult::InputError:
            return FailureKind::Input;
        case RunResult::Failed:
            // Most often a result file that could not be written; memory that ran out and an input the
            // checks could not see end a run the same way, with the same exit code.
            return FailureKind::Write;
        case RunResult::Cancelled:  // the command line stops a run by a signal instead
            return FailureKind::Interrupted;
        case RunResult::Completed:
            break;
    }
    return FailureKind::Input;
}

int exitCodeOf(RunResult result) {
    return result == RunResult::Completed ? ExitCompleted : exitCodeOf(failureKindOf(result));
}

Status runEnd(RunResult result, std::string message) {
    if (result == RunResult::Completed) return {};
    return Failure{failureKindOf(result), std::move(message)};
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
