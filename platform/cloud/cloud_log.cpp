// The cloud client library's own logger: console and a rotating file, installed once per run.
#include "platform/cloud/cloud_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/base/owner_only_log_file.h"

namespace oru::cloud {
namespace {

// Passes log lines to spdlog sinks that the first InstallOutputs call builds and the logger then
// keeps for its lifetime. InstallDefaultOutputs only fills in the settings and hands them on;
// until an install has finished, Write and Flush return without doing anything. One mutex covers
// installing, querying, writing and flushing, so no caller sees half-built outputs. The same level
// mapping serves the logger's threshold and each line written.
spdlog::level::level_enum ToSpd(CloudLogLevel level) {
    switch (level) {
        case CloudLogLevel::None:
            return spdlog::level::off;
        case CloudLogLevel::Debug:
            return spdlog::level::debug;
        case CloudLogLevel::Status:
            return spdlog::level::info;
        case CloudLogLevel::Warning:
            return spdlog::level::warn;
        case CloudLogLevel::Error:
            return spdlog::level::err;
        case CloudLogLevel::Critical:
            return spdlog::level::critical;
    }
    return spdlog::level::off;
}

}  // namespace

// Defined here so that the header needs no spdlog. The unique_ptr to it needs the complete type
// for deletion, which is why the constructor and destructor are also defined in this file.
struct CloudLog::Outputs {
    std::shared_ptr<spdlog::logger> logger;
    std::filesystem::path file;
};

CloudLog::CloudLog() = default;

// Lines below warning may still sit in the file's buffer, so they are pushed out before the logger
// goes.
CloudLog::~CloudLog() {
    Flush();
}

CloudLog& CloudLog::Shared() {
    static CloudLog log;
    return log;
}

bool CloudLog::InstallDefaultOutputs(const std::filesystem::path& folder, std::string_view productName,
                                     std::size_t logHistory, CloudLogLevel level) {
    CloudLogOutputs outputs;
    outputs.file = folder / (std::string(productName) + ".log");
    outputs.logHistory = logHistory;
    outputs.level = level;
    return InstallOutputs(outputs);
}

bool CloudLog::InstallOutputs(const CloudLogOutputs& outputs) {
    std::lock_guard lock(mutex_);
    if (installed_) return false;
    // Set before anything is built, so an install whose file cannot be opened still uses up the
    // one chance.
    installed_ = true;
    auto made = std::make_unique<Outputs>();
    std::vector<spdlog::sink_ptr> sinks;
    if (outputs.console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!outputs.file.empty()) {
        try {
            // The error code keeps a failed folder creation from throwing; if the folder is really
            // absent, opening the file throws instead and the handler below reports it.
            std::error_code ec;
            std::filesystem::create_directories(outputs.file.parent_path(), ec);
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                outputs.file.string(), outputs.maxFileBytes, outputs.logHistory, false,
                OwnerOnlyLogFileEvents()));
            // Reached only once the sink has opened its file, so FilePath stays empty after a
            // failure.
            made->file = outputs.file;
        } catch (const std::exception& e) {
            // The console still gets the lines; say once why the file does not.
            if (outputs.console) std::fprintf(stderr, "cloud log file not opened: %s\n", e.what());
        }
    }
    made->logger = std::make_shared<spdlog::logger>("cloud", sinks.begin(), sinks.end());
    made->logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // The library never records debug lines, whatever level it is given.
    const CloudLogLevel floor = outputs.level < CloudLogLevel::Status && outputs.level != CloudLogLevel::None
                                    ? CloudLogLevel::Status
                                    : outputs.level;
    made->logger->set_level(ToSpd(floor));
    // Warnings and worse are flushed at once; status lines may wait in the buffer until such a
    // line or a call to Flush.
    made->logger->flush_on(spdlog::level::warn);
    outputs_ = std::move(made);
    return true;
}

bool CloudLog::Installed() const {
    std::lock_guard lock(mutex_);
    return installed_;
}

std::filesystem::path CloudLog::FilePath() const {
    std::lock_guard lock(mutex_);
    return outputs_ ? outputs_->file : std::filesystem::path{};
}

void CloudLog::Write(CloudLogLevel level, std::string_view subsystem, std::string_view message) {
    // None must be stopped here: it maps to spdlog's off, the highest value, which would pass any
    // threshold.
    if (level == CloudLogLevel::None || level == CloudLogLevel::Debug) return;
    std::lock_guard lock(mutex_);
    if (!outputs_) return;
    try {
        // The message is an argument and not the format string, so braces in it are written as
        // they are.
        outputs_->logger->log(ToSpd(level), "[{}] {}", subsystem, message);
    } catch (const std::exception&) {
        // A full disk or a failed rotation must not take the caller down; the line is lost.
    }
}

void CloudLog::Flush() {
    std::lock_guard lock(mutex_);
    if (!outputs_) return;
    try {
        outputs_->logger->flush();
    } catch (const std::exception&) {
    }
}

}  // namespace oru::cloud
