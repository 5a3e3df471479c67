// The microphone: SDL2 capture of a named or default device into a looping (or one-pass) clip.
#include "platform/media/microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace oru::media {

// Records capture devices into mono clips. Start opens a device and files a Recording under the
// requested name; SDL queues the sound, and Poll drains each open queue through Pull, which
// converts it to floats and writes it to the clip. IsRecording and GetPosition poll first, so
// their answers include what was queued. Device 0 marks a recording that is over, whose entry
// stays until End, another Start for that name or destruction.
struct Microphone::Recording {
    SDL_AudioDeviceID device = 0;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    int position = 0;
    std::vector<std::int16_t> raw;
    std::vector<float> samples;
};

namespace {
std::unique_ptr<Microphone> g_shared;
constexpr int kMaxSeconds = 3600;
}  // namespace

Microphone::Microphone() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio driver: ") + SDL_GetError();
        return;
    }
    ready_ = true;
}

Microphone::~Microphone() {
    // A Recording has no destructor that closes its device, so each is closed by hand, and before
    // the audio subsystem is shut down.
    for (auto& [name, recording] : recordings_) Close(*recording);
    recordings_.clear();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Microphone& Microphone::Shared() {
    if (!g_shared) g_shared = std::make_unique<Microphone>();
    return *g_shared;
}

void Microphone::CloseShared() {
    g_shared.reset();
}

std::vector<std::string> Microphone::Devices() const {
    std::vector<std::string> names;
    if (!ready_) return names;
    const int count = SDL_GetNumAudioDevices(/*iscapture=*/1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    }
    return names;
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& device, bool loop, int lengthSeconds,
                                             int frequency) {
    // Comes before the checks, so a refused Start still ends the earlier recording of this device.
    // Its clip lives on with whoever holds it.
    End(device);
    if (!ready_) return nullptr;
    // These limits also keep the product below within int: 3600 s at 384000 Hz is 1,382,400,000
    // samples.
    if (lengthSeconds <= 0 || lengthSeconds > kMaxSeconds || frequency <= 0 ||
        frequency > AudioClip::kMaxFrequency) {
        error_ =
            "cannot record " + std::to_string(lengthSeconds) + " s at " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    auto recording = std::make_unique<Recording>();
    recording->clip = AudioClip::Create("Microphone", lengthSeconds * frequency, 1, frequency);
    // The clip's own limit of 2^28 values can still refuse: an hour at 48000 Hz is 172,800,000 and
    // fits, at 96000 Hz it is 345,600,000 and does not.
    if (!recording->clip) {
        error_ = "a recording of " + std::to_string(lengthSeconds) + " s is too long";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec got{};
    // No callback: SDL queues the capture and Poll() dequeues it, so nothing of ours runs on
    // SDL's thread. No format change allowed: SDL converts whatever the hardware gives.
    recording->device =
        SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), /*iscapture=*/1, &want, &got, 0);
    if (recording->device == 0) {
        error_ = "cannot open the microphone" + (device.empty() ? std::string() : " \"" + device + "\"") +
                 ": " + SDL_GetError();
        return nullptr;
    }
    recording->loop = loop;
    SDL_PauseAudioDevice(recording->device, 0);
    // Copied out first, because the next line moves the recording into the map.
    auto clip = recording->clip;
    recordings_[device] = std::move(recording);
    return clip;
}

void Microphone::End(const std::string& device) {
    const auto found = recordings_.find(device);
    if (found == recordings_.end()) return;
    Close(*found->second);
    recordings_.erase(found);
}

bool Microphone::IsRecording(const std::string& device) {
    Poll();
    const auto found = recordings_.find(device);
    return found != recordings_.end() && found->second->device != 0;
}

int Microphone::GetPosition(const std::string& device) {
    Poll();
    const auto found = recordings_.find(device);
    // A recording that has closed gives 0, the same as an unknown device, even when its clip is
    // full.
    return found != recordings_.end() && found->second->device != 0 ? found->second->position : 0;
}

void Microphone::Poll() {
    for (auto& [name, recording] : recordings_) {
        if (recording->device != 0) Pull(*recording);
    }
}

void Microphone::Pull(Recording& r) {
    AudioClip& clip = *r.clip;
    r.raw.resize(4096);
    // Takes up to 4096 samples a pass until the queue is empty or the recording closes itself.
    while (r.device != 0) {
        const Uint32 bytes = SDL_DequeueAudio(r.device, r.raw.data(),
                                              static_cast<Uint32>(r.raw.size() * sizeof(std::int16_t)));
        const int frames = static_cast<int>(bytes / sizeof(std::int16_t));
        if (frames == 0) break;
        int take = frames;
        // A one-pass clip of 16000 samples at position 15000 takes 1000 of 4096 frames and drops
        // the rest.
        if (!r.loop) take = std::min(frames, clip.samples() - r.position);
        r.samples.resize(static_cast<std::size_t>(take));
        for (int i = 0; i < take; ++i)
            r.samples[static_cast<std::size_t>(i)] = r.raw[static_cast<std::size_t>(i)] / 32768.0f;
        // A looping clip keeps the newest clip-length of sound; an older part is overwritten.
        for (int done = 0; done < take;) {
            // SetData refuses more than the clip holds, so a short looping clip is written in
            // pieces: 4096 frames into 1000 samples go as four times 1000 and then 96.
            const int part = std::min(take - done, clip.samples());
            (void)clip.SetData(std::span<const float>(r.samples).subspan(static_cast<std::size_t>(done),
                                                                         static_cast<std::size_t>(part)),
                               r.position);
            r.position = (r.position + part) % clip.samples();
            done += part;
        }
        // At least one frame was written, so position 0 means the clip was filled exactly to its
        // end and wrapped.
        if (!r.loop && (take < frames || r.position == 0)) {
            r.position = clip.samples();
            Close(r);
        }
    }
    if (r.device != 0 && SDL_GetAudioDeviceStatus(r.device) == SDL_AUDIO_STOPPED) Close(r);  // unplugged
}

// May be called again for a closed recording. Setting the device to 0 also ends the loop in Pull,
// while the clip and the map entry remain.
void Microphone::Close(Recording& recording) {
    if (recording.device == 0) return;
    SDL_CloseAudioDevice(recording.device);
    recording.device = 0;
}

}  // namespace oru::media
