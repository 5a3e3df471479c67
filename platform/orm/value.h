// A value bound to a statement parameter: null, integer, real or text, owned so a lazy query can re-run.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orm {

class Value {
  public:
    using Storage = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

    Value() noexcept : data_(nullptr) {}
    Value(std::nullptr_t) noexcept : data_(nullptr) {}
    Value(std::nullopt_t) noexcept : data_(nullptr) {}
    // bool counts as an integer: SQLite has no boolean type and stores 0 or 1.
    template <std::integral I>
    Value(I number) noexcept : data_(static_cast<std::int64_t>(number)) {}
    template <std::floating_point F>
    Value(F number) noexcept : data_(static_cast<double>(number)) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    // A null C string is an SQL null rather than a crash.
    Value(const char* text) : data_(text == nullptr ? Storage(nullptr) : Storage(std::string(text))) {}
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

    [[nodiscard]] const Storage& Data() const noexcept { return data_; }
    [[nodiscard]] bool IsNull() const noexcept { return std::holds_alternative<std::nullptr_t>(data_); }

    friend bool operator==(const Value&, const Value&) = default;

  private:
    Storage data_;
};

}  // namespace orm
