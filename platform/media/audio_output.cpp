// The game's one playback device: SDL2 audio, mixing every voice that plays on SDL's audio thread.
#include "platform/media/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"

namespace oru::media {

// Opaque outside this file: what one Play hands the mixer.
class AudioOutput::Voice {
  public:
    Voice(SDL_AudioStream* stream, float volume) : stream_(stream), volume_(volume) {}
    // The voice owns its stream, so the stream lives until the last handle is gone, whether that
    // is the mixer's list or a caller's.
    ~Voice() { SDL_FreeAudioStream(stream_); }
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    SDL_AudioStream* stream_;
    float volume_;
    bool finished_ = false;  // under the device lock
};

struct AudioOutput::Impl {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::vector<VoiceHandle> voices;  // changed on the main thread under the lock; read by Mix
    std::vector<float> scratch;       // Mix's own

    static void Mix(void* self, Uint8* out, int bytes) { static_cast<Impl*>(self)->MixInto(out, bytes); }

    // SDL holds the device lock while its callback runs, so the list can be walked here without
    // locking. Voices are added onto a zeroed buffer, and whatever a voice does not fill stays
    // silent.
    void MixInto(Uint8* out, int bytes) {
        std::fill_n(out, bytes, Uint8{0});
        auto* mixed = reinterpret_cast<float*>(out);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
        if (scratch.size() < count) return;  // never: sized for the obtained buffer at open
        for (const VoiceHandle& voice : voices) {
            // An ended voice is only skipped; erasing it here could free its stream on the audio
            // thread.
            if (voice->finished_) continue;
            const int got = SDL_AudioStreamGet(voice->stream_, scratch.data(), bytes);
            // SDL returns a negative count on an error, which adds nothing to the mix.
            const std::size_t values = got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0;
            for (std::size_t i = 0; i < values; ++i) mixed[i] += scratch[i] * voice->volume_;
            // A short read alone is not the end; the stream must be empty too. A clip that ends
            // exactly with this buffer is marked in the next callback, when the read gives 0
            // bytes.
            if (got < bytes && SDL_AudioStreamAvailable(voice->stream_) == 0) voice->finished_ = true;
        }
        // Limited after all voices are summed, so two at 0.8 give 1.6 and come out as 1.0.
        for (std::size_t i = 0; i < count; ++i) mixed[i] = std::clamp(mixed[i], -1.0f, 1.0f);
    }

    // Drops ended voices; their streams are freed here, on the main thread, never in Mix.
    void Prune() {
        // Declared before the lock is taken, so the handles collected here are released after the
        // unlock and the mixer does not wait while streams are freed.
        std::vector<VoiceHandle> ended;
        SDL_LockAudioDevice(device);
        for (auto it = voices.begin(); it != voices.end();) {
            if ((*it)->finished_) {
                ended.push_back(std::move(*it));
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
        SDL_UnlockAudioDevice(device);
    }
};

namespace {
std::unique_ptr<AudioOutput> g_shared;
}

AudioOutput::AudioOutput(AudioOutputOptions options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio driver: ") + SDL_GetError();
        return;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = options.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(std::clamp(options.channels, 1, 8));
    want.samples = static_cast<Uint16>(std::clamp(options.bufferSamples, 64, 8192));
    want.callback = &Impl::Mix;
    // SDL keeps this raw pointer for the callback. Moving the unique_ptr into impl_ later leaves
    // the Impl at the same address.
    want.userdata = impl.get();
    // The device's own rate and channels are taken as they come (our streams convert to them);
    // the sample format stays float, converted by SDL when the hardware wants another.
    impl->device =
        SDL_OpenAudioDevice(options.device.empty() ? nullptr : options.device.c_str(), 0, &want, &impl->spec,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (impl->device == 0) {
        error_ = std::string("no playback device: ") + SDL_GetError();
        // Balances the init above. The destructor returns early when there is no impl_, so it
        // would not do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The obtained size is in bytes: 1024 stereo frames are 8192 bytes, which gives 2048 floats
    // and one spare.
    impl->scratch.resize(impl->spec.size / sizeof(float) + 1);
    impl_ = std::move(impl);
    // SDL opens devices paused, so the first callback comes after this call, when scratch already
    // has its size.
    SDL_PauseAudioDevice(impl_->device, 0);
}

AudioOutput::~AudioOutput() {
    if (!impl_) return;
    SDL_CloseAudioDevice(impl_->device);  // the callback has stopped when this returns
    impl_->voices.clear();
    impl_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput& AudioOutput::Shared() {
    // A silent output is kept as well, so a missing device is tried and logged once, until
    // CloseShared.
    if (!g_shared) {
        g_shared = std::make_unique<AudioOutput>();
        if (g_shared->IsSilent())
            Log::Warning("No sound (" + g_shared->Error() + "): the game goes on silent");
    }
    return *g_shared;
}

void AudioOutput::CloseShared() {
    g_shared.reset();
}

AudioOutput* AudioOutput::SharedIfOpen() {
    return g_shared.get();
}

bool AudioOutput::IsSilent() const {
    return impl_ == nullptr;
}

int AudioOutput::Frequency() const {
    return impl_ ? impl_->spec.freq : 0;
}

int AudioOutput::Channels() const {
    return impl_ ? impl_->spec.channels : 0;
}

std::string AudioOutput::DriverName() const {
    const char* name = impl_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

// Builds and fills the voice completely before it joins the list. A failure on the way returns no
// voice and leaves the reason in error_, while the output itself stays usable.
AudioOutput::VoiceHandle AudioOutput::Play(const AudioClip& clip, float volume) {
    if (!impl_) return nullptr;
    // Ended voices leave the list here, so between plays they can still be in it; IsPlaying and
    // PlayingCount therefore look at finished_ too.
    impl_->Prune();
    // The conversion runs here, on the caller's thread, before the mixer can see the voice.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), AUDIO_F32SYS,
                           impl_->spec.channels, impl_->spec.freq);
    if (stream == nullptr) {
        error_ = std::string("cannot convert the clip \"") + clip.name() + "\": " + SDL_GetError();
        return nullptr;
    }
    // From here the voice frees the stream, also on the failure return below.
    auto voice = std::make_shared<Voice>(stream, volume);
    const std::span<const float> data = clip.Data();
    // The largest clip, 2^28 floats, is 2^30 bytes and still fits the int. Without the flush the
    // stream could hold back the last samples while it waits for more input.
    if (SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size_bytes())) != 0 ||
        SDL_AudioStreamFlush(stream) != 0) {
        error_ = std::string("cannot convert the clip \"") + clip.name() + "\": " + SDL_GetError();
        return nullptr;
    }
    // Adding can move the vector's storage, which the mixer must not be reading at that moment.
    SDL_LockAudioDevice(impl_->device);
    impl_->voices.push_back(voice);
    SDL_UnlockAudioDevice(impl_->device);
    return voice;
}

void AudioOutput::Stop(const VoiceHandle& voice) {
    if (!impl_ || !voice) return;
    // Outlives the lock, so if this was the last handle the stream is freed after the unlock. A
    // voice that has already left the list is not found, and the call does nothing.
    VoiceHandle dropped;
    SDL_LockAudioDevice(impl_->device);
    if (auto it = std::find(impl_->voices.begin(), impl_->voices.end(), voice); it != impl_->voices.end()) {
        dropped = std::move(*it);
        impl_->voices.erase(it);
    }
    SDL_UnlockAudioDevice(impl_->device);
}

bool AudioOutput::IsPlaying(const VoiceHandle& voice) const {
    if (!impl_ || !voice) return false;
    SDL_LockAudioDevice(impl_->device);
    // Both tests are needed: a stopped voice is out of the list but may never have finished, and a
    // finished one may still be in the list.
    const bool playing = !voice->finished_ &&
                         std::find(impl_->voices.begin(), impl_->voices.end(), voice) != impl_->voices.end();
    SDL_UnlockAudioDevice(impl_->device);
    return playing;
}

std::size_t AudioOutput::PlayingCount() const {
    if (!impl_) return 0;
    SDL_LockAudioDevice(impl_->device);
    const auto count = static_cast<std::size_t>(std::count_if(
        impl_->voices.begin(), impl_->voices.end(), [](const VoiceHandle& v) { return !v->finished_; }));
    SDL_UnlockAudioDevice(impl_->device);
    return count;
}

}  // namespace oru::media
