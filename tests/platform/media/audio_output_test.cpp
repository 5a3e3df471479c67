// The playback device through SDL's disk driver (what it wrote is what played), the audio source
// replacing its clip, and silent operation when there is no sound device.
#include "platform/media/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/media/audio_source.h"
#include "tests/platform/media/audio_driver_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_bytes.h"

namespace oru::media {
namespace {

std::shared_ptr<AudioClip> Constant(float value, int samples, int frequency) {
    return AudioClip::FromSamples("c", std::vector<float>(static_cast<std::size_t>(samples), value), 1,
                                  frequency);
}

// Waits (in real time: the disk driver plays paced) until the output has nothing left to play.
void AwaitSilence(const AudioOutput& output) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.PlayingCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::vector<float> ReadFloats(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(file.string());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

std::size_t CountNear(const std::vector<float>& values, float target) {
    std::size_t n = 0;
    for (float v : values) n += std::abs(v - target) < 1e-3f ? 1 : 0;
    return n;
}

TEST(AudioOutputTest, MixesVoicesAndConvertsTheirRateOnTheDiskDriver) {
    testing::TempDir dir;
    const auto file = dir.path() / "out.raw";
    AudioDriverEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}});
    {
        AudioOutput output(AudioOutputOptions{16000, 1, 256, ""});
        ASSERT_FALSE(output.IsSilent()) << output.Error();
        EXPECT_EQ(output.DriverName(), "disk");
        ASSERT_EQ(output.Frequency(), 16000);
        // 0.1 s at the device's rate and 0.05 s at half of it: both last 1600 device samples and
        // sum to 0.5 while they overlap.
        auto a = output.Play(*Constant(0.25f, 1600, 16000));
        auto b = output.Play(*Constant(0.25f, 400, 8000));
        ASSERT_TRUE(a && b) << output.Error();
        EXPECT_TRUE(output.IsPlaying(a));
        AwaitSilence(output);
        EXPECT_FALSE(output.IsPlaying(a));
    }
    const std::vector<float> played = ReadFloats(file);
    // The resampler rounds off the edges of the shorter voice; the middle is exact.
    EXPECT_GT(CountNear(played, 0.5f), 700u);
    EXPECT_LT(CountNear(played, 0.5f), 820u);
    EXPECT_GT(CountNear(played, 0.25f) + CountNear(played, 0.5f), 1500u);
    for (float v : played) ASSERT_LE(std::abs(v), 1.0f);
}

TEST(AudioOutputTest, SourceReplacesItsClipAndPlaysFromTheStart) {
    testing::TempDir dir;
    AudioDriverEnv env({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", (dir.path() / "o.raw").string()}});
    AudioOutput output(AudioOutputOptions{16000, 1, 256, ""});
    ASSERT_FALSE(output.IsSilent()) << output.Error();
    AudioSource source;
    source.SetOutput(&output);
    source.Play();  // no clip: nothing
    EXPECT_EQ(source.playCount(), 0u);
    source.clip = Constant(0.1f, 16000, 16000);
    source.Play();
    const auto first = source.clip;
    source.clip = Constant(0.2f, 16000, 16000);
    source.Play();
    EXPECT_EQ(source.playCount(), 2u);
    EXPECT_EQ(source.lastPlayed(), source.clip);
    EXPECT_NE(source.lastPlayed(), first);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(output.PlayingCount(), 1u);  // the first clip stopped
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(output.PlayingCount(), 0u);
}

TEST(AudioOutputTest, NoSoundDeviceGoesOnSilentWithOneWarning) {
    AudioDriverEnv env(AudioDriverEnv::Vars{{"SDL_AUDIODRIVER", "no-such-driver"}});
    LogCapture log;
    AudioSource source;
    source.clip = Constant(0.5f, 100, 8000);
    const auto start = std::chrono::steady_clock::now();
    source.Play();
    source.Play();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // nothing waits
    EXPECT_TRUE(AudioOutput::Shared().IsSilent());
    EXPECT_EQ(source.playCount(), 2u);
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("the game goes on silent"), std::string::npos);
}

}  // namespace
}  // namespace oru::media
