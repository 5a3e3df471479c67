// The audio source component: plays its clip on the game's output, one clip at a time.
#include "platform/media/audio_source.h"

namespace oru::media {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    ++playCount_;
    lastPlayed_ = clip;
    voice_ = (output_ ? *output_ : AudioOutput::Shared()).Play(*clip, volume);
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioOutput* output = OpenOutput()) output->Stop(voice_);
    voice_.reset();
}

bool AudioSource::isPlaying() const {
    const AudioOutput* output = OpenOutput();
    return voice_ && output && output->IsPlaying(voice_);
}

}  // namespace oru::media
