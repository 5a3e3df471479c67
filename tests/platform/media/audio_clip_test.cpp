// Clips: the sizes they accept, and writing and reading that go on at the start past the end.
#include "platform/media/audio_clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace oru::media {
namespace {

TEST(AudioClipTest, RefusesSizesOutOfRange) {
    struct Case {
        int samples, channels, frequency;
        bool made;
    };
    const Case cases[] = {{22050, 1, 22050, true}, {1, 8, 1, true},         {0, 1, 22050, false},
                          {-5, 1, 22050, false},   {10, 0, 22050, false},   {10, 9, 22050, false},
                          {10, 1, 0, false},       {10, 1, 500'000, false}, {1 << 30, 2, 48000, false}};
    for (const Case& c : cases) {
        const auto clip = AudioClip::Create("c", c.samples, c.channels, c.frequency);
        EXPECT_EQ(clip != nullptr, c.made) << c.samples << " x " << c.channels << " @ " << c.frequency;
        if (clip) {
            EXPECT_EQ(clip->Data().size(), static_cast<std::size_t>(c.samples) * c.channels);
        }
    }
    EXPECT_EQ(AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 8000), nullptr);  // a part frame
}

TEST(AudioClipTest, WritesAndReadsWholeFramesGoingOnAtTheStart) {
    auto clip = AudioClip::Create("loop", 4, 2, 8000);  // 4 stereo frames
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
    ASSERT_TRUE(clip->SetData(std::vector<float>{1, 2, 3, 4, 5, 6}, 3));  // frames 3, 0, 1
    EXPECT_EQ(std::vector<float>(clip->Data().begin(), clip->Data().end()),
              (std::vector<float>{3, 4, 5, 6, 0, 0, 1, 2}));
    std::vector<float> out(4);
    ASSERT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));

    std::vector<float> nine(10);
    EXPECT_FALSE(clip->SetData(std::vector<float>{1, 2, 3}, 0));  // part frame
    EXPECT_FALSE(clip->SetData(nine, 0));                         // more than the clip
    EXPECT_FALSE(clip->SetData(std::vector<float>{1, 2}, 4));     // offset past the end
    EXPECT_FALSE(clip->GetData(out, -1));
    EXPECT_EQ(clip->Data()[0], 3);  // a refused write left the clip alone
}

}  // namespace
}  // namespace oru::media
