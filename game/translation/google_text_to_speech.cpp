// The web speech panel: its two placed widgets, the address of a text's speech, and the fetch-and-play
// routine.
#include "game/translation/google_text_to_speech.h"

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/engine.h"
#include "platform/engine/gui/gui.h"
#include "platform/engine/log.h"
#include "platform/media/audio_source.h"
#include "platform/media/mpeg_decoder.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"

namespace oru::game {
namespace {

// Bytes of the whitespace character that starts at `at`, or 0: the ASCII ones and the Unicode
// spaces and line separators (NEL, NBSP, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000), the set a regular expression's "\s" matches.
std::size_t WhitespaceAt(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0;
    };
    const unsigned char c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (c == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;
    if (c == 0xE2 && byte(1) == 0x80) {
        const unsigned char b = byte(2);
        return (b >= 0x80 && b <= 0x8A) || b == 0xA8 || b == 0xA9 || b == 0xAF ? 3 : 0;
    }
    if (c == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
    if (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
    return 0;
}

// What a run waits for: filled by the HTTP client's callback, read by the routine.
struct Download {
    net::RequestId id = 0;
    bool done = false;
    net::HttpResponse response;
};

// Drops the request when its run ends before the reply came (the object was destroyed).
struct CancelUnlessDone {
    std::shared_ptr<Download> download;
    ~CancelUnlessDone() {
        if (!download->done) net::HttpClient::Shared().Cancel(download->id);
    }
};

}  // namespace

std::string WebSpeechQuery(std::string_view text) {
    std::string q;
    std::size_t i = 0;
    while (i < text.size()) {
        if (WhitespaceAt(text, i) != 0) {
            while (i < text.size()) {
                const std::size_t n = WhitespaceAt(text, i);
                if (n == 0) break;
                i += n;
            }
            q += "%20";
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && WhitespaceAt(text, end) == 0) ++end;
        q += net::UrlEncode(text.substr(i, end - i));
        i = end;
    }
    return q;
}

std::string WebSpeechAddress(std::string_view baseUrl, std::string_view text) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
    return std::string(baseUrl) + "/translate_tts?tl=en&q=" + WebSpeechQuery(text);
}

void GoogleTextToSpeech::Start() {
    StartRoutine(Speak(words));
}

void GoogleTextToSpeech::OnGUI() {
    Gui* gui = CurrentGui();
    if (!gui) return;
    const float h = static_cast<float>(Engine::Current().ScreenWidth() / 2);
    words = gui->TextField(Rect{h - 100, 10, 200, 30}, words);
    if (gui->Button(Rect{h - 75, 40, 150, 50}, "Speak")) StartRoutine(Speak(words));
}

Routine GoogleTextToSpeech::Speak(std::string text) {
    const std::string base = Engine::Current().Config().Get("web_tts.url", kWebSpeechDefaultUrl);
    const std::string url = WebSpeechAddress(base, text);
    const std::string shown = net::RedactUrl(url);

    auto download = std::make_shared<Download>();
    net::HttpRequest request;
    request.url = url;
    request.followRedirects = true;
    download->id = net::HttpClient::Shared().Send(std::move(request), [download](net::HttpResponse r) {
        download->response = std::move(r);
        download->done = true;
    });
    const CancelUnlessDone cancel{download};
    // A named awaitable: g++ 12 destroys a temporary one in a co_await twice.
    const WaitUntil arrived{[state = download.get()] { return state->done; }};
    co_await arrived;

    const net::HttpResponse& reply = download->response;
    if (!reply.HasResponse()) {
        Log::Warning("Web speech: could not download " + shown + ": " + reply.error);
        co_return;
    }
    if (!reply.IsSuccess()) {
        Log::Warning("Web speech: " + shown + " answered HTTP " + std::to_string(reply.status));
        co_return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
    auto clip = media::DecodeMpeg(std::span(bytes, reply.body.size()), text);
    if (!clip) {
        Log::Warning("Web speech: the reply of " + shown + " is not MPEG audio (" + clip.Message() + ")");
        co_return;
    }
    auto source = GetComponent<media::AudioSource>();
    source->clip = std::move(clip.Value());
    source->Play();
    Log::InfoF("Web speech: playing {:.1f} s from {}", source->clip->length(), shown);
}

}  // namespace oru::game
