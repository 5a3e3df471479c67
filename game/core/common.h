// Static log and assertion helpers for game code.
#pragma once

#include <fmt/format.h>

#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace oru::game {

// Forwards messages to the engine log at info, warning or error level, with the checking calls
// staying silent while their condition holds. Formatted overloads build the text first, and
// warnings pass through one helper that appends the object they concern. A failed check only logs:
// the caller carries on.
class Common {
  public:
    // A plain literal picks this overload over the template, so braces in it are printed as they
    // stand.
    static void Log(std::string_view message) { oru::Log::Info(message); }
    template <class... A>
    static void Log(fmt::format_string<A...> f, A&&... a) {
        oru::Log::Info(fmt::format(f, std::forward<A>(a)...));
    }

    static void LogWarning(std::string_view message, const Object* context = nullptr) {
        oru::Log::Warning(WithContext(message, context));
    }
    template <class... A>
    static void LogWarning(const Object* context, fmt::format_string<A...> f, A&&... a) {
        oru::Log::Warning(WithContext(fmt::format(f, std::forward<A>(a)...), context));
    }

    // A warning line only when the condition is false.
    static void Warning(bool condition, std::string_view message = "Warning",
                        const Object* context = nullptr) {
        if (!condition) LogWarning(message, context);
    }
    template <class... A>
    static void Warning(bool condition, const Object* context, fmt::format_string<A...> f, A&&... a) {
        if (!condition) LogWarning(context, f, std::forward<A>(a)...);
    }

    // An engine error line when the condition is false.
    static void Assert(bool condition, std::string_view message = "Assertion failed") {
        if (!condition) oru::Log::Error(message);
    }
    template <class... A>
    static void Assert(bool condition, fmt::format_string<A...> f, A&&... a) {
        // Formatting happens only on failure, but the arguments are evaluated on every call.
        if (!condition) oru::Log::Error(fmt::format(f, std::forward<A>(a)...));
    }

  private:
    static std::string WithContext(std::string_view message, const Object* context) {
        if (!context) return std::string(message);
        // With slot 12 and generation 3, "stuck" becomes "stuck (object 12:3)".
        return fmt::format("{} (object {}:{})", message, context->Id().slot, context->Id().generation);
    }
};

}  // namespace oru::game
