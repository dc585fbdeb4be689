#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kivra {

// What kind of failure ended a piece of work: the exit code of the command line and the desktop's
// message follow from it (app/exit_codes.h, forms/run_end_message.h).
enum class FailureKind {
    Input,        // an input file, a field or a setting refused, naming file, record and token
    Field,        // a field of a form to correct (a missing file name, a file that cannot be opened, a
                  // number out of range): the form stays open; on the command line an input failure
    Usage,        // command-line options that are unknown, missing or conflicting
    Write,        // a result file that could not be written
    Memory,       // memory ran out
    Interrupted,  // stopped on request
    Stepping,     // allele sizes of a used locus not in step
};

// How a run (an allocation, a simulation) ended. Failed: the run could not finish (a result file
// could not be written, memory ran out, an input the checks could not see refused it); none of its
// result files was put in place. Cancelled: stopped on request, none of its result files was put in
// place either.
enum class RunResult { Completed, SteppingError, InputError, Failed, Cancelled };

struct Failure {
    FailureKind kind = FailureKind::Input;
    std::string message;  // for the user
};

// The result of work that can fail: its value, or the failure with its kind and message. A caller
// must look at it.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}
    static Result error(std::string message, FailureKind kind = FailureKind::Input) {
        return Result(Failure{kind, std::move(message)});
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<1>(state_); }
    FailureKind kind() const { return ok() ? FailureKind::Input : failure().kind; }
    // Empty when ok.
    const std::string& message() const {
        static const std::string none;
        return ok() ? none : failure().message;
    }

  private:
    std::variant<T, Failure> state_;
};

// Work that gives nothing but can fail: ok, or the failure.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}
    static Result error(std::string message, FailureKind kind = FailureKind::Input) {
        return Result(Failure{kind, std::move(message)});
    }

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *failure_; }
    FailureKind kind() const { return failure_ ? failure_->kind : FailureKind::Input; }
    // Empty when ok.
    const std::string& message() const {
        static const std::string none;
        return failure_ ? failure_->message : none;
    }

  private:
    std::optional<Failure> failure_;
};

}  // namespace kivra
