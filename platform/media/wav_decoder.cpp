// WAV files (RIFF, linear PCM and the other encodings SDL reads) from memory into a clip.
#include "platform/media/wav_decoder.h"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_hints.h>
#include <SDL_rwops.h>

#include <climits>
#include <cstring>
#include <vector>

namespace oru::media {
namespace {

constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Walks the RIFF chunks before SDL sees them: SDL allocates a chunk's declared size before it
// reads it, so a 200-byte file claiming a 2 GiB data chunk would cost 2 GiB. Every chunk must fit.
std::string CheckChunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file (no RIFF/WAVE header)";
    std::size_t at = 12;
    bool data = false;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = Le32(bytes.data() + at + 4);
        data = data || std::memcmp(bytes.data() + at, "data", 4) == 0;
        at += 8;
        if (length > bytes.size() - at) return "the WAV file is truncated (a chunk runs past the end)";
        at += length + (length & 1u);  // chunks are padded to even sizes; the last pad may be missing
    }
    if (!data) return "the WAV file has no data chunk";
    return {};
}

struct WavBuffer {
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

ClipResult DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.empty()) return Status::Error("no WAV data (empty input)");
    if (bytes.size() > kMaxInputBytes) return Status::Error("WAV data over 256 MiB");
    if (std::string why = CheckChunks(bytes); !why.empty()) return Status::Error(std::move(why));
    // A reply cut short must not play as a shorter clip: refuse a data chunk shorter than its
    // header says, but forgive a wrong RIFF size, which streaming writers leave unset.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "ignore");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return Status::Error(std::string("cannot read the WAV data: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    WavBuffer pcm;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, /*freesrc=*/1, &spec, &pcm.data, &length) == nullptr) {
        return Status::Error(std::string("not a readable WAV file: ") + SDL_GetError());
    }
    if (length == 0) return Status::Error("the WAV file holds no samples");
    if (spec.channels < 1 || spec.channels > AudioClip::kMaxChannels)
        return Status::Error("the WAV file has " + std::to_string(spec.channels) + " channels");

    // Into floats at the file's own rate and channels; SDL knows every sample format it decoded.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0) {
        return Status::Error(std::string("cannot convert the WAV samples: ") + SDL_GetError());
    }
    if (length > static_cast<Uint32>(INT_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1)))
        return Status::Error("the WAV file is too long");
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), pcm.data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return Status::Error(std::string("cannot convert the WAV samples: ") + SDL_GetError());
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    const std::size_t frames = converted / sizeof(float) / static_cast<std::size_t>(spec.channels);
    if (frames == 0) return Status::Error("the WAV file holds no whole sample");
    std::vector<float> samples(frames * static_cast<std::size_t>(spec.channels));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    auto clip = AudioClip::FromSamples(std::move(name), std::move(samples), spec.channels, spec.freq);
    if (!clip) return Status::Error("the WAV file's rate or length is out of range");
    return ClipResult(std::move(clip));
}

}  // namespace oru::media
