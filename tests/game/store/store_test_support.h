// Shared fixture of the store tests: a headless world whose working directory and package folder are
// temporary, so the relative greeting CSV and the seeds are the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/orm/orm.h"
#include "tests/support/test_world.h"

namespace oru::game::store_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs the test from a folder of its own and comes back at the end.
class ScopedWorkingDirectory {
  public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& dir)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  private:
    std::filesystem::path old_;
};

// The world's package folder is an empty temporary one (tests put seeds in its "db" folder), and the
// working directory another (tests put the greeting CSV at Assets/Resources/Chatbot.csv in it).
class StoreTest : public ::testing::Test {
  protected:
    StoreTest() : world_(Options(package_)), cwd_(workdir_.path()) {}

    static testing::WorldOptions Options(const testing::TempDir& package) {
        testing::WorldOptions o;
        o.resources = package.path();
        return o;
    }

    testing::TestWorld& world() { return world_; }
    std::filesystem::path PackageDb(const std::string& name) const { return package_.path() / "db" / name; }
    std::filesystem::path DataFile(const std::string& name) const { return world_.dataDir() / name; }
    void WriteGreetingCsv(const std::string& bytes) {
        WriteBytes(workdir_.path() / "Assets/Resources/Chatbot.csv", bytes);
    }

    std::vector<std::string> InfoLines() { return world_.log().Texts(LogLevel::Info); }
    std::vector<std::string> ErrorLines() { return world_.log().Texts(LogLevel::Error); }

  private:
    testing::TempDir package_;
    testing::TempDir workdir_;
    testing::TestWorld world_;
    ScopedWorkingDirectory cwd_;
};

}  // namespace oru::game::store_test
