// The microphone: SDL2 capture of a named or default device into a looping (or one-pass) clip.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_clip.h"

namespace oru::media {

// Main thread only. SDL queues what the device captures; Poll() moves it into the recording's clip
// (mono, at the asked rate, 16-bit from the device). GetPosition and IsRecording poll first, so the
// clip and the write position are as fresh as the last of those calls or of a Poll from the frame
// loop. A device name of "" means the system's default capture device.
class Microphone {
  public:
    Microphone();
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    [[nodiscard]] static Microphone& Shared();
    static void CloseShared();  // tests that change the driver; ends every recording

    // Names of the capture devices the driver lists (may be empty even when a default exists).
    [[nodiscard]] std::vector<std::string> Devices() const;

    // Records `device` into a new silent clip "Microphone" of `lengthSeconds` at `frequency`; with
    // `loop` writing goes on at the start when the clip is full, else recording ends there. A
    // device already recording starts again. nullptr when it cannot start (see LastError()).
    std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSeconds, int frequency);
    void End(const std::string& device);
    [[nodiscard]] bool IsRecording(const std::string& device);
    // The frame the next captured sample goes to; 0 when not recording.
    [[nodiscard]] int GetPosition(const std::string& device);
    void Poll();

    [[nodiscard]] const std::string& LastError() const { return error_; }

  private:
    struct Recording;
    void Pull(Recording& recording);
    void Close(Recording& recording);

    bool ready_ = false;
    std::string error_;
    std::map<std::string, std::unique_ptr<Recording>> recordings_;
};

}  // namespace oru::media
