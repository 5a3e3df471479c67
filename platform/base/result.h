// The platform's result type: a synchronous call that can fail returns a Status or a Result<T>, never a
// bare bool with an error out-parameter (docs/ARCHITECTURE.md, "One way to fail").
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace oru {

// Success, or failure with a message that names what went wrong (and where, when a file is involved).
class [[nodiscard]] Status {
  public:
    Status() = default;
    static Status Error(std::string message) {
        Status status;
        status.failed_ = true;
        status.message_ = std::move(message);
        return status;
    }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    const std::string& Message() const { return message_; }

  private:
    bool failed_ = false;
    std::string message_;
};

// A value of T, or the failed Status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Status error) : state_(std::in_place_index<1>, std::move(error)) {
        if (std::get<1>(state_).Ok()) state_.template emplace<1>(Status::Error("unknown error"));
    }

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(state_); }
    const T& Value() const { return std::get<0>(state_); }
    const std::string& Message() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(state_).Message();
    }
    Status ToStatus() const { return Ok() ? Status() : std::get<1>(state_); }

  private:
    std::variant<T, Status> state_;
};

}  // namespace oru
