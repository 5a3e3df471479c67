// The engine log: spdlog sinks for console and file, plus the in-process captures tests read.
#include "platform/engine/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "platform/base/owner_only_log_file.h"

namespace oru {
namespace {

using Clock = std::chrono::steady_clock;
// Info lines reach the file at least this often; warnings and errors at once.
constexpr auto kFileFlushInterval = std::chrono::seconds(1);

// The one state behind the static Log calls and the captures, guarded by its mutex. Both spdlog
// sinks are of the single-threaded kind, so this mutex is what keeps lines from different threads
// apart.
struct LogState {
    std::mutex mutex;
    bool console = true;
    std::shared_ptr<spdlog::logger> consoleLogger;
    std::shared_ptr<spdlog::logger> fileLogger;
    bool fileUnflushed = false;
    Clock::time_point lastFileFlush;
    std::function<Clock::time_point()> clock;  // tests set their own
    std::vector<LogCapture*> captures;
};

// Runs with the state mutex held, so a clock set by a test must not log: the mutex is not
// recursive.
Clock::time_point Now(const LogState& s) {
    return s.clock ? s.clock() : Clock::now();
}

// The caller holds the mutex and has checked that fileLogger is set. The interval restarts here,
// so the flush after a warning also postpones the next timed one.
void FlushFile(LogState& s) {
    s.fileLogger->flush();
    s.fileUnflushed = false;
    s.lastFileFlush = Now(s);
}

// Built on first use, so a static object elsewhere can log or capture while it is being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached when level holds a value outside the enumerators.
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

// Sends one line to the console, the file and the captures under a single lock, so concurrent
// lines reach all three in the same order.
void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) {
        if (!s.consoleLogger) {
            s.consoleLogger = std::make_shared<spdlog::logger>(
                "oru-console", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
            s.consoleLogger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        }
        // The message goes in as an argument, so braces in it are printed and not parsed as a
        // format.
        s.consoleLogger->log(ToSpd(level), "{}", message);
    }
    if (s.fileLogger) {
        s.fileLogger->log(ToSpd(level), "{}", message);
        // With the last flush at 10.0 s, an info line at 10.4 s stays buffered, and one at 11.0 s
        // flushes both.
        s.fileUnflushed = true;
        // A crash right after a warning must not take the warning (or what led to it) with it.
        if (level != LogLevel::Info || Now(s) - s.lastFileFlush >= kFileFlushInterval) FlushFile(s);
    }
    // Add takes the capture's own mutex inside the state mutex; taking them in the opposite order
    // elsewhere could deadlock.
    for (auto* c : s.captures) c->Add(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    try {
        // An error from creating the folder is not acted on: if the file then cannot be opened,
        // the sink's constructor throws and the catch below answers false.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path.string(), 1024 * 1024, 2,
                                                                           false, OwnerOnlyLogFileEvents());
        s.fileLogger = std::make_shared<spdlog::logger>("oru-file", sink);
        s.fileLogger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.fileUnflushed = false;
        s.lastFileFlush = Now(s);
        return true;
    } catch (const std::exception&) {
        // A failed open also drops a file opened earlier, so later lines go to the console and the
        // captures alone.
        s.fileLogger.reset();
        return false;
    }
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fileLogger) s.fileLogger->flush();
    s.fileLogger.reset();
}

void Log::FlushIfDue() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The unflushed flag keeps an idle log from flushing again every interval.
    if (s.fileLogger && s.fileUnflushed && Now(s) - s.lastFileFlush >= kFileFlushInterval) FlushFile(s);
}

void Log::SetClockForTests(std::function<std::chrono::steady_clock::time_point()> clock) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

void Log::SetConsole(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// Taking the state mutex waits for a Write in progress, so no line is added to a capture that is
// already gone.
LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

// Answers a copy made under the lock, which stays valid while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::ContainsPart(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace oru
