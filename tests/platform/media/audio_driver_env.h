// Test helper: pick SDL's audio driver (and its files) for one test, and put the dummy back after.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/audio_output.h"
#include "platform/media/microphone.h"

namespace oru::media {

class AudioDriverEnv {
  public:
    using Vars = std::vector<std::pair<std::string, std::string>>;
    explicit AudioDriverEnv(Vars vars) : vars_(std::move(vars)) {
        AudioOutput::CloseShared();
        Microphone::CloseShared();
        for (const auto& [name, value] : vars_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~AudioDriverEnv() {
        AudioOutput::CloseShared();
        Microphone::CloseShared();
        for (const auto& [name, value] : vars_) ::unsetenv(name.c_str());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    AudioDriverEnv(const AudioDriverEnv&) = delete;
    AudioDriverEnv& operator=(const AudioDriverEnv&) = delete;

  private:
    Vars vars_;
};

}  // namespace oru::media
