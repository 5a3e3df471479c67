// The cloud library's logger: installed once, status and above to its file, debug dropped, rotation.
#include "platform/cloud/cloud_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace oru::cloud {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each test gives a fresh log a temporary directory, writes through it, calls Flush and then looks
// at what reached the disk. Flush has to come before the files are read or measured, so that no
// line is still waiting. One test reads the text back through Read; the other checks names, sizes
// and permissions.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CloudLog, InstalledOnceRecordsStatusAndAboveAndDropsDebug) {
    testing::TempDir dir;
    CloudLog log;
    // No output exists yet, and the line is not kept for later: the file must not contain it.
    log.Write(CloudLogLevel::Status, "early", "before any output");
    EXPECT_TRUE(log.InstallDefaultOutputs(dir.path(), "Oru", 2, CloudLogLevel::Status));
    // The refused second call must change nothing. The path stays the same, its directory is never
    // created, and its Debug level does not take hold, so the debug line below is still dropped.
    EXPECT_FALSE(log.InstallDefaultOutputs(dir.path() / "other", "Other", 5, CloudLogLevel::Debug));
    EXPECT_EQ(log.FilePath(), dir.path() / "Oru.log");

    log.Debug("Langualge translate demo fail", "Error dropped");
    log.Status("demo", "a status");
    log.Warning("demo", "a warning");
    log.Error("demo", "an error");
    log.Write(CloudLogLevel::Critical, "demo", "a critical");
    log.Flush();
    const std::string text = Read(dir.path() / "Oru.log");
    EXPECT_THAT(text, HasSubstr("[demo] a status"));
    EXPECT_THAT(text, HasSubstr("[demo] a warning"));
    EXPECT_THAT(text, HasSubstr("[demo] an error"));
    EXPECT_THAT(text, HasSubstr("[demo] a critical"));
    EXPECT_THAT(text, Not(HasSubstr("dropped")));
    EXPECT_THAT(text, Not(HasSubstr("before any output")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "other"));
}

TEST(CloudLog, FileRotatesPastOneMebibyteKeepingTwoCopies) {
    testing::TempDir dir;
    CloudLog log;
    CloudLogOutputs outputs;
    outputs.console = false;
    outputs.file = dir.path() / "Oru.log";
    ASSERT_TRUE(log.InstallOutputs(outputs));
    const std::string line(1000, 'x');
    // 4400 lines of at least 1000 bytes come to 4.4 million, over four times 1,048,576. That
    // forces at least four rotations, enough to fill both copies and prove that a third is not
    // kept.
    for (int i = 0; i < 4 * 1100; ++i) log.Status("fill", line);
    log.Flush();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Oru.log"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Oru.1.log"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Oru.2.log"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Oru.3.log"));
    EXPECT_LE(std::filesystem::file_size(dir.path() / "Oru.1.log"), 1u << 20);
    using std::filesystem::perms;  // what the player said is hers: owner-only, rotated copies too
    for (const char* name : {"Oru.log", "Oru.1.log", "Oru.2.log"})
        EXPECT_EQ(std::filesystem::status(dir.path() / name).permissions() & perms::all,
                  perms::owner_read | perms::owner_write)
            << name;
}

}  // namespace
}  // namespace oru::cloud
