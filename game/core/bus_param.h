// The untyped parameter of an event-bus post: absent, a string or a boxed 32-bit integer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace oru::game {

// Reading a parameter as the wrong type fails the listener that reads it.
class BusParamTypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A view, so that a post copies nothing: the text must outlive the (synchronous) delivery, which
// any string the poster holds does.
class BusParam {
  public:
    BusParam() = default;
    BusParam(std::nullptr_t) {}
    BusParam(std::string_view text) : value_(text) {}
    BusParam(const std::string& text) : value_(std::string_view(text)) {}
    BusParam(const char* text) : value_(std::string_view(text)) {}
    BusParam(std::string&&) = delete;  // a temporary would dangle during delivery
    BusParam(std::int32_t boxed) : value_(boxed) {}

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsString() const { return std::holds_alternative<std::string_view>(value_); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
    std::string_view AsString() const {
        if (auto* s = std::get_if<std::string_view>(&value_)) return *s;
        throw BusParamTypeError("event parameter is not a string");
    }
    std::int32_t AsInt() const {
        if (auto* i = std::get_if<std::int32_t>(&value_)) return *i;
        throw BusParamTypeError("event parameter is not a boxed integer");
    }

  private:
    std::variant<std::monostate, std::string_view, std::int32_t> value_;
};

}  // namespace oru::game
