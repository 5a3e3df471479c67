// A stand-alone debug panel: a text field and a Speak button that fetch the text's speech from a web
// text-to-speech endpoint and play it on the audio source of the same object.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace oru::game {

// Where the endpoint lives unless the setting "web_tts.url" (ORU_WEB_TTS_URL) says otherwise.
inline constexpr std::string_view kWebSpeechDefaultUrl = "https://translate.google.com";

// The query value for a text: each run of whitespace (ASCII and Unicode spaces, tabs, line breaks)
// becomes one "%20", and every other byte outside A-Z a-z 0-9 - . _ ~ is percent-encoded, so that
// a typed "&", "#" or "?" stays part of the text instead of cutting the request.
[[nodiscard]] std::string WebSpeechQuery(std::string_view text);

// baseUrl + "/translate_tts?tl=en&q=" + the query of the text (a trailing "/" of baseUrl is dropped).
[[nodiscard]] std::string WebSpeechAddress(std::string_view baseUrl, std::string_view text);

class GoogleTextToSpeech : public Cloneable<GoogleTextToSpeech> {
  public:
    // The text spoken by the next run; the field writes it back in every GUI pass.
    std::string words = "Hello";

    void Start() override;
    void OnGUI() override;

  private:
    // One run: fetch the speech of `text`, then play it. Runs do not share state; each plays its clip
    // when its own download is done.
    Routine Speak(std::string text);
};

}  // namespace oru::game
