// The log file: warnings on disk at once, info lines within a second, owner-only, across a killed process.
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_dir.h"

namespace oru {
namespace {

TEST(LogFile, WarningsReachTheFileAtOnceAndInfoLinesWithinASecondThoughTheGameIsKilled) {
    testing::TempDir dir;
    const auto file = dir.path() / "oru.log";
    ASSERT_TRUE(testing::RunInChildThenKill([&] {
        auto now = std::chrono::steady_clock::now();
        Log::SetClockForTests([&] { return now; });
        Log::SetConsole(false);
        ASSERT_TRUE(Log::OpenFile(file));
        EngineOptions options;
        options.inMemoryPreferences = true;
        Engine engine(std::move(options));
        Log::Info("what led to it");
        Log::Warning("the warning");
        Log::Info("a second later");
        engine.Step(1.0 / 60);  // too soon: the info line may wait
        now += std::chrono::milliseconds(1100);
        engine.Step(1.0 / 60);  // the frame after a second has passed writes it out
        testing::KillThisProcess();
    }));
    const std::string text = ReadWholeFile(file).value_or("");
    for (const char* line : {"what led to it", "the warning", "a second later"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
              perms::owner_read | perms::owner_write);
}

}  // namespace
}  // namespace oru
