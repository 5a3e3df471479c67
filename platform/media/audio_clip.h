// An audio clip: interleaved float samples with a channel count and a rate, made, filled and read.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace oru::media {

// Samples are floats in [-1, 1], interleaved by channel; a "sample" as a position or length means one
// frame (one value per channel). Clips are shared (the source that plays one and the game both hold
// it) and live on the main thread; playback takes its own copy, so a clip may change while it plays.
class AudioClip {
  public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384'000;
    static constexpr std::size_t kMaxValues = std::size_t{1} << 28;  // 1 GiB of floats

    // A silent clip; nullptr when a size is out of range (no samples, no channel, too long).
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                                           int frequency);
    // A clip holding `interleaved` (whole frames); nullptr when the sizes do not fit.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                                std::vector<float> interleaved, int channels,
                                                                int frequency);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int samples() const { return samples_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] double length() const { return static_cast<double>(samples_) / frequency_; }

    // Writes whole frames from frame `offsetSamples` on, going on at the start past the end, as a
    // looping recording does. False (nothing written) for an offset outside the clip, a part frame,
    // or more data than the clip holds.
    bool SetData(std::span<const float> data, int offsetSamples);
    // Reads whole frames the same way.
    bool GetData(std::span<float> out, int offsetSamples) const;

    [[nodiscard]] std::span<const float> Data() const { return data_; }

  private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
    [[nodiscard]] bool Fits(std::size_t values, int offsetSamples) const;

    std::string name_;
    std::vector<float> data_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 1;
};

}  // namespace oru::media
