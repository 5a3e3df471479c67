// MPEG audio (MP3 and its layers I and II) from memory into a clip, through libmpg123.
#include "platform/media/mpeg_decoder.h"

#include <mpg123.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace oru::media {
namespace {

// Decodes an MPEG stream held in memory into one clip of interleaved floats. DecodeMpeg feeds the
// whole input to a libmpg123 handle and reads it back in chunks: a format report sets the rate,
// channels and size limit, then samples are appended until the input ends, the format changes or
// damage is met. What was gathered by then becomes the clip; with no samples the result is an
// error.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// MPG123_ERR only says that the handle holds the real error, so the text comes from the handle;
// other codes, or a missing handle, are looked up directly.
std::string ErrorText(mpg123_handle* h, int code) {
    return h != nullptr && code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code);
}

}  // namespace

ClipResult DecodeMpeg(std::span<const std::uint8_t> bytes, std::string name, double maxSeconds) {
    if (bytes.empty()) return Status::Error("no MPEG data (empty input)");
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });

    int code = MPG123_OK;
    Handle h(mpg123_new(nullptr, &code));
    if (!h) return Status::Error("cannot start the MPEG decoder: " + ErrorText(nullptr, code));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Floats at the stream's own rate and channels, whatever they are.
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // With all output formats cleared, each rate must be allowed again, as 32-bit float alone: the
    // copy into samples below takes the bytes as floats.
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if ((code = mpg123_open_feed(h.get())) != MPG123_OK)
        return Status::Error("cannot start the MPEG decoder: " + ErrorText(h.get(), code));
    // The input goes in as one piece, so a later MPG123_NEED_MORE means the end of the data.
    if ((code = mpg123_feed(h.get(), bytes.data(), bytes.size())) != MPG123_OK)
        return Status::Error("cannot read the MPEG data: " + ErrorText(h.get(), code));

    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::vector<unsigned char> chunk(16384);
    std::size_t maxValues = 0;
    while (true) {
        std::size_t done = 0;
        code = mpg123_read(h.get(), chunk.data(), chunk.size(), &done);
        if (code == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0, encoding = 0;
            mpg123_getformat(h.get(), &newRate, &newChannels, &encoding);
            // A clip has one rate: a stream that changes its own ends where it changes.
            if (channels != 0 && (newRate != rate || newChannels != channels)) break;
            rate = newRate;
            channels = newChannels;
            // The limit counts values, not frames: 600 s of 44100 Hz stereo gives 600 * 44100 * 2
            // = 52,920,000, capped at kMaxValues. Comparing as doubles keeps a huge maxSeconds
            // from overflowing the cast.
            const double values = maxSeconds * static_cast<double>(rate) * channels;
            maxValues = values < static_cast<double>(AudioClip::kMaxValues) ? static_cast<std::size_t>(values)
                                                                            : AudioClip::kMaxValues;
        }
        if (done > 0 && channels > 0) {
            const std::size_t count = done / sizeof(float);
            // Checked before the vector grows, so a small input that decodes to hours of sound
            // cannot fill memory.
            if (samples.size() + count > maxValues)
                return Status::Error("the MPEG audio is longer than the limit of " +
                                     std::to_string(static_cast<long>(maxSeconds)) + " s");
            const std::size_t at = samples.size();
            samples.resize(at + count);
            std::memcpy(samples.data() + at, chunk.data(), count * sizeof(float));
        }
        if (code == MPG123_NEED_MORE || code == MPG123_DONE) break;  // all input used
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            if (samples.empty()) return Status::Error("not MPEG audio: " + ErrorText(h.get(), code));
            break;  // damage after good frames: keep what played
        }
    }
    if (channels <= 0 || samples.empty()) return Status::Error("no MPEG audio frame in the data");
    // Drops an incomplete last frame: 4097 values in stereo become 4096.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    auto clip = AudioClip::FromSamples(std::move(name), std::move(samples), channels, static_cast<int>(rate));
    if (!clip) return Status::Error("the MPEG audio's rate or length is out of range");
    return ClipResult(std::move(clip));
}

}  // namespace oru::media
