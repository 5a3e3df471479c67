// The cloud client library's own logger: console and a rotating file, installed once per run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace oru::cloud {

// The library's levels, lowest first; None records nothing.
enum class CloudLogLevel { None, Debug, Status, Warning, Error, Critical };

struct CloudLogOutputs {
    bool console = true;
    std::filesystem::path file;  // empty: no file
    std::size_t maxFileBytes = 1u << 20;
    std::size_t logHistory = 2;  // rotated copies kept besides the file
    CloudLogLevel level = CloudLogLevel::Status;
};

// Thread-safe. Lines are recorded only once outputs are installed; debug lines are always dropped.
// Callers keep keys and tokens out of what they write.
class CloudLog {
  public:
    CloudLog();
    ~CloudLog();
    CloudLog(const CloudLog&) = delete;
    CloudLog& operator=(const CloudLog&) = delete;

    // The logger of the whole run.
    [[nodiscard]] static CloudLog& Shared();

    // The default outputs: the console and "<folder>/<productName>.log", rotated past 1 MiB,
    // records of `level` and above. Only the first install of a logger counts; later calls (with
    // any values) change nothing and answer false. A file that cannot be opened leaves the console.
    bool InstallDefaultOutputs(const std::filesystem::path& folder, std::string_view productName,
                               std::size_t logHistory, CloudLogLevel level);
    bool InstallOutputs(const CloudLogOutputs& outputs);
    [[nodiscard]] bool Installed() const;
    [[nodiscard]] std::filesystem::path FilePath() const;  // empty when no file is written

    // "[subsystem] message".
    void Write(CloudLogLevel level, std::string_view subsystem, std::string_view message);
    void Debug(std::string_view subsystem, std::string_view message) {
        Write(CloudLogLevel::Debug, subsystem, message);
    }
    void Status(std::string_view subsystem, std::string_view message) {
        Write(CloudLogLevel::Status, subsystem, message);
    }
    void Warning(std::string_view subsystem, std::string_view message) {
        Write(CloudLogLevel::Warning, subsystem, message);
    }
    void Error(std::string_view subsystem, std::string_view message) {
        Write(CloudLogLevel::Error, subsystem, message);
    }
    void Flush();

  private:
    struct Outputs;
    mutable std::mutex mutex_;
    bool installed_ = false;
    std::unique_ptr<Outputs> outputs_;
};

}  // namespace oru::cloud
