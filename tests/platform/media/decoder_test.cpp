// WAV and MPEG decoding from memory: real files made by sox and lame, exact samples, and the
// inputs that must give an error and no clip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/media/mpeg_decoder.h"
#include "platform/media/wav_decoder.h"
#include "tests/support/wav_bytes.h"

namespace oru::media {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::MakeWav;
using testing::ReadBytes;

const std::string kFixtures = ORU_MEDIA_FIXTURES;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Folds the magnitude of the samples across all channels, so a negative swing counts as much as a
// positive one. A clip with no samples gives 0.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float v : clip.Data()) peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(WavDecoderTest, ReadsExactSamplesAndChannels) {
    // MakeWav takes interleaved 16-bit values, the channel count and the rate. Six values over two
    // channels make three left/right pairs, which is why samples() is 3 below while Data() holds 6
    // floats.
    const Bytes wav = MakeWav({0, 16384, -32768, 32767, 8192, -8192}, 2, 24000);
    const ClipResult r = DecodeWav(wav, "reply");
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(r.Value()->name(), "reply");
    EXPECT_EQ(r.Value()->channels(), 2);
    EXPECT_EQ(r.Value()->frequency(), 24000);
    EXPECT_EQ(r.Value()->samples(), 3);
    // The scale is 1/32768 on both sides of zero: 16384 becomes 0.5 and -32768 exactly -1, while
    // the largest positive value, 32767, stays just below 1.
    const std::vector<float> expected = {0.0f, 0.5f, -1.0f, 32767 / 32768.0f, 0.25f, -0.25f};
    // Has to stop the test on a mismatch, because the loop indexes Data() by the expected size.
    ASSERT_EQ(r.Value()->Data().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(r.Value()->Data()[i], expected[i], 1e-6) << i;
}

TEST(WavDecoderTest, ReadsAFileMadeBySox) {
    const ClipResult r = DecodeWav(ReadBytes(kFixtures + "/tone.wav"));
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(r.Value()->frequency(), 22050);
    EXPECT_EQ(r.Value()->channels(), 1);
    // 22050 samples a second for 1.5 s is 33075; WAV adds no padding, so the count can be exact.
    EXPECT_EQ(r.Value()->samples(), 33075);  // 1.5 s
    EXPECT_NEAR(Peak(*r.Value()), 0.5f, 0.01f);
}

TEST(WavDecoderTest, BrokenInputGivesAnErrorAndNoClip) {
    const Bytes good = MakeWav(std::vector<std::int16_t>(1000, 1000), 1, 16000);
    Bytes noData = MakeWav({}, 1, 16000);
    Bytes huge = good;  // a small file that claims a 2 GiB data chunk: refused, not allocated
    // Bytes 40 to 43 hold the data chunk's size in little-endian order, so 0x80 in the last one
    // reads as 0x80000000, or 2147483648 bytes.
    huge[40] = 0, huge[41] = 0, huge[42] = 0, huge[43] = 0x80;
    // The cuts are measured against the 44-byte header: 30 bytes end inside the format chunk, and
    // 44 + 500 keep a whole header that promises 2000 bytes of samples but has 500 behind it.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"RIFF only", Text("RIFF")},
        {"header cut", Bytes(good.begin(), good.begin() + 30)},
        {"data cut short", Bytes(good.begin(), good.begin() + 44 + 500)},
        {"no samples", noData},
        {"data chunk of 2 GiB", huge},
        {"JSON", Text("{\"error\":{\"code\":400}}")},
        {"MP3", ReadBytes(kFixtures + "/tone.mp3")},
    };
    for (const auto& c : cases) {
        const ClipResult r = DecodeWav(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_FALSE(r.Message().empty()) << c.name;
    }
}

TEST(MpegDecoderTest, ReadsAnMp3MadeByLame) {
    const ClipResult r = DecodeMpeg(ReadBytes(kFixtures + "/tone.mp3"), "web");
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(r.Value()->name(), "web");
    EXPECT_EQ(r.Value()->frequency(), 22050);
    EXPECT_EQ(r.Value()->channels(), 1);
    // lame pads the start and the last frame: about 1.5 s, never less.
    EXPECT_GE(r.Value()->length(), 1.5);
    EXPECT_LT(r.Value()->length(), 1.7);
    // MPEG audio is lossy, so the peak gets five times the tolerance that the WAV tone has.
    EXPECT_NEAR(Peak(*r.Value()), 0.5f, 0.05f);
}

TEST(MpegDecoderTest, KeepsTheFramesBeforeACutAndRefusesInputWithoutAFrame) {
    const Bytes mp3 = ReadBytes(kFixtures + "/tone.mp3");
    // The cut lands at an arbitrary byte, most likely inside a frame. The whole frames before it
    // must still come out as a clip, of roughly half the 1.5 s.
    const ClipResult half = DecodeMpeg(Bytes(mp3.begin(), mp3.begin() + static_cast<long>(mp3.size() / 2)));
    ASSERT_TRUE(half) << half.Message();
    EXPECT_GT(half.Value()->length(), 0.5);
    EXPECT_LT(half.Value()->length(), 1.0);

    // Here no complete frame can be found, so there is nothing to keep and the result is an error
    // instead of an empty clip.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the first frame", Bytes(mp3.begin(), mp3.begin() + 100)},
        {"text", Text("<html><body>503 Service Unavailable</body></html>")},
        {"zeros", Bytes(4096, 0)},
    };
    for (const auto& c : cases) {
        const ClipResult r = DecodeMpeg(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_FALSE(r.Message().empty()) << c.name;
    }
    // The same bytes decode without this argument. With 0.5 s allowed for a tone of about 1.5 s
    // the whole result is refused, not trimmed to the limit.
    const ClipResult tooLong = DecodeMpeg(mp3, "long", /*maxSeconds=*/0.5);
    EXPECT_FALSE(tooLong);
    EXPECT_NE(tooLong.Message().find("limit"), std::string::npos) << tooLong.Message();
}

}  // namespace
}  // namespace oru::media
