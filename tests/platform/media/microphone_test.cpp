// The microphone through SDL's disk capture driver: what the input file holds lands in the clip at
// the write position, a looping clip goes on at its start, a one-pass one ends, a bad device fails.
#include "platform/media/microphone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/media/audio_driver_env.h"
#include "tests/support/temp_dir.h"

namespace oru::media {
namespace {

constexpr int kRate = 8000;

// A raw 16-bit mono file: a ramp 1, 2, 3, ... of `samples` values (then the driver gives silence).
std::string RampFile(const testing::TempDir& dir, int samples) {
    const auto path = (dir.path() / "in.raw").string();
    std::ofstream out(path, std::ios::binary);
    for (int i = 1; i <= samples; ++i) {
        const auto v = static_cast<std::int16_t>(i);
        out.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return path;
}

// Polls (the disk driver captures in real time) until `done` or a generous limit.
template <class F>
bool PollFor(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(MicrophoneTest, RecordsTheInputIntoALoopingClipAtTheWritePosition) {
    testing::TempDir dir;
    AudioDriverEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILEIN", RampFile(dir, 3000)}});
    Microphone mic;
    auto clip = mic.Start("", /*loop=*/true, 1, kRate);
    ASSERT_NE(clip, nullptr) << mic.LastError();
    EXPECT_EQ(clip->name(), "Microphone");
    EXPECT_EQ(clip->samples(), kRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_TRUE(mic.IsRecording(""));
    ASSERT_TRUE(PollFor([&] { return mic.GetPosition("") >= 3000; }));
    for (int i = 0; i < 3000; ++i)
        ASSERT_NEAR(clip->Data()[static_cast<std::size_t>(i)], (i + 1) / 32768.0f, 1e-7) << i;

    // Past the clip's end the position goes on at the start.
    int last = mic.GetPosition("");
    ASSERT_TRUE(PollFor([&] {
        const int now = mic.GetPosition("");
        const bool wrapped = now < last;
        last = now;
        return wrapped;
    }));
    EXPECT_TRUE(mic.IsRecording(""));
    mic.End("");
    EXPECT_FALSE(mic.IsRecording(""));
    EXPECT_EQ(mic.GetPosition(""), 0);
}

TEST(MicrophoneTest, AOnePassRecordingEndsWhenItsClipIsFull) {
    testing::TempDir dir;
    AudioDriverEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILEIN", RampFile(dir, 100)}});
    Microphone mic;
    auto clip = mic.Start("", /*loop=*/false, 1, kRate);
    ASSERT_NE(clip, nullptr) << mic.LastError();
    ASSERT_TRUE(PollFor([&] { return !mic.IsRecording(""); }));
    EXPECT_EQ(clip->Data()[99], 100 / 32768.0f);
    EXPECT_EQ(clip->Data()[100], 0.0f);
}

TEST(MicrophoneTest, ADeviceThatCannotOpenGivesNoClip) {
    testing::TempDir dir;
    AudioDriverEnv env(
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILEIN", (dir.path() / "missing.raw").string()}});
    Microphone mic;
    EXPECT_EQ(mic.Start("", true, 1, kRate), nullptr);
    EXPECT_FALSE(mic.LastError().empty());
    EXPECT_FALSE(mic.IsRecording(""));
    EXPECT_EQ(mic.Start("", true, 0, kRate), nullptr);  // no length
}

}  // namespace
}  // namespace oru::media
