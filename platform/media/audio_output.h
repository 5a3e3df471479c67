// The game's one playback device: SDL2 audio, mixing every voice that plays on SDL's audio thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/media/audio_clip.h"

namespace oru::media {

struct AudioOutputOptions {
    int frequency = 48'000;
    int channels = 2;
    int bufferSamples = 1024;  // per callback: about 21 ms at 48 kHz
    std::string device;        // empty: the system's default
};

// Main thread only, apart from the mixing callback, which SDL runs on its audio thread and which
// touches only the voices' converted samples, under the device lock. A device that cannot be
// opened (no sound card, as on a server or under Xvfb) leaves the output silent: Play answers no
// voice and nothing waits.
class AudioOutput {
  public:
    class Voice;
    using VoiceHandle = std::shared_ptr<Voice>;

    explicit AudioOutput(AudioOutputOptions options = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The output of the run, opened on first use; when it is silent, one warning line says why.
    [[nodiscard]] static AudioOutput& Shared();
    // Closes the shared output; the next Shared() opens a new one (tests that change the driver).
    static void CloseShared();
    // The shared output when it is open, without opening it.
    [[nodiscard]] static AudioOutput* SharedIfOpen();

    [[nodiscard]] bool IsSilent() const;
    [[nodiscard]] const std::string& Error() const { return error_; }  // why it is silent
    [[nodiscard]] int Frequency() const;
    [[nodiscard]] int Channels() const;
    [[nodiscard]] std::string DriverName() const;

    // Starts a copy of the clip from its start, converted to the device's rate and channels by
    // SDL's audio stream. No voice when silent or when SDL cannot convert the clip (see Error()).
    VoiceHandle Play(const AudioClip& clip, float volume = 1.0f);
    void Stop(const VoiceHandle& voice);
    [[nodiscard]] bool IsPlaying(const VoiceHandle& voice) const;
    [[nodiscard]] std::size_t PlayingCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace oru::media
