// An audio clip: interleaved float samples with a channel count and a rate, made, filled and read.
#include "platform/media/audio_clip.h"

#include <algorithm>

namespace oru::media {
namespace {

// Makes clips of checked size and copies whole frames in and out of them as a ring. Both factories
// pass this check before they call the private constructor, which can therefore divide by the
// channel count and narrow the frame count to int. SetData and GetData share Fits, then split the
// copy in two: up to the end of the buffer, and the rest from its start.
bool SizesFit(std::size_t values, int channels, int frequency) {
    return channels >= 1 && channels <= AudioClip::kMaxChannels && frequency >= 1 &&
           frequency <= AudioClip::kMaxFrequency && values > 0 && values <= AudioClip::kMaxValues &&
           values % static_cast<std::size_t>(channels) == 0;
}

}  // namespace

// The frame count is read from data_ after the move, which works because the class declares data_
// before samples_; swapping the two would read an unbuilt vector.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      samples_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels))),
      channels_(channels),
      frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    // Checked before the casts, which would turn a negative length into a huge count.
    if (lengthSamples <= 0 || channels <= 0) return nullptr;
    const std::size_t values = static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels);
    if (!SizesFit(values, channels, frequency)) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::vector<float>(values, 0.0f), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    if (!SizesFit(interleaved.size(), channels, frequency)) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

// An offset equal to the length is refused even for empty data. Capping the values at the clip's
// size means a copy wraps at most once.
bool AudioClip::Fits(std::size_t values, int offsetSamples) const {
    return offsetSamples >= 0 && offsetSamples < samples_ &&
           values % static_cast<std::size_t>(channels_) == 0 && values <= data_.size();
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!Fits(data.size(), offsetSamples)) return false;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // With 10 stereo frames (20 values), 6 frames written at offset 7 start at value 14: 6 values
    // fit before the end and the other 6 go to the front.
    const std::size_t first = std::min(data.size(), data_.size() - start);
    std::copy_n(data.begin(), first, data_.begin() + static_cast<std::ptrdiff_t>(start));
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(first), data.end(), data_.begin());
    return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (!Fits(out.size(), offsetSamples)) return false;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    const std::size_t first = std::min(out.size(), data_.size() - start);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), first, out.begin());
    std::copy_n(data_.begin(), out.size() - first, out.begin() + static_cast<std::ptrdiff_t>(first));
    return true;
}

}  // namespace oru::media
