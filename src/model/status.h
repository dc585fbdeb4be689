#pragma once

#include <string>
#include <utility>

namespace kivra {

// Result of a fallible operation: ok, or a message for the user naming file, record and token.
// A caller must look at it.
class [[nodiscard]] Status {
  public:
    Status() = default;
    static Status error(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }

  private:
    explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
    bool failed_ = false;
    std::string message_;
};

}  // namespace kivra
