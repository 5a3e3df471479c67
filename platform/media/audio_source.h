// The audio source component: plays its clip on the game's output, one clip at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_output.h"

namespace oru::media {

class AudioSource : public Cloneable<AudioSource, Component> {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;

    AudioSource() = default;
    // A copy keeps the clip and the volume; it is not playing.
    AudioSource(const AudioSource& other) : Cloneable(other), clip(other.clip), volume(other.volume) {}
    ~AudioSource() override;

    // Plays `clip` from its start, replacing whatever this source was playing. Without a clip it
    // only stops. On a silent output nothing sounds, but the play is still counted.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;

    // How many times Play started a clip, and the clip it started last (what a test checks).
    [[nodiscard]] std::uint64_t playCount() const { return playCount_; }
    [[nodiscard]] const std::shared_ptr<AudioClip>& lastPlayed() const { return lastPlayed_; }

    // The output this source plays on; the shared one unless a test gives its own.
    void SetOutput(AudioOutput* output) { output_ = output; }

  private:
    // Stopping and asking never open the shared output; only Play does.
    AudioOutput* OpenOutput() const { return output_ ? output_ : AudioOutput::SharedIfOpen(); }

    AudioOutput* output_ = nullptr;
    AudioOutput::VoiceHandle voice_;
    std::shared_ptr<AudioClip> lastPlayed_;
    std::uint64_t playCount_ = 0;
};

}  // namespace oru::media
