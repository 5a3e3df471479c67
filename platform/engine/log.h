// The engine log: info, warning and error lines to the console, a log file and, in tests, a capture.
#pragma once

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace oru {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Adds a rotating log file (1 MiB, two old copies), readable by its owner only. Safe to call again
    // with another path. Warnings and errors reach the file at once, info lines within a second: at the
    // next line after that or at FlushIfDue, which the engine calls every frame.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    static void FlushIfDue();
    // The clock of the file's flush interval; empty for the steady clock.
    static void SetClockForTests(std::function<std::chrono::steady_clock::time_point()> clock);
    // Console output is on by default; tests turn it off to keep their output short.
    static void SetConsole(bool on);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives (nested captures each see every line).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;          // an exact line
    bool ContainsPart(std::string_view fragment) const;  // a line holding this fragment
    void Clear();

  private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace oru
