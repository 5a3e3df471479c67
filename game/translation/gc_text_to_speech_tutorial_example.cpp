// The play scene's speech front: speaks every text posted for speech with a voice of the speech
// language, of the gender opposite to the user's, and carries a small control panel.
#include "game/translation/gc_text_to_speech_tutorial_example.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "game/core/event_dispatcher.h"
#include "game/core/my_constant.h"
#include "game/translation/language_translator_demo.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::game {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char holds for non-ASCII bytes on many platforms.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The order is the order of the drop-down's entries. FillVoicesList lower-cases the selected entry
// and looks for it inside voice names, so "WAVENET" keeps a voice whose name contains "Wavenet".
constexpr const char* kVoiceTypeNames[] = {"WAVENET", "STANDARD"};

}  // namespace

// Rewrites the text into the form std::from_chars accepts, then demands that the whole of it is
// consumed. With "." as separator, " 1e1 " is trimmed to "1e1" and gives 10, while "2.5x" stops at
// the "x" and throws. Empty and overflowing input throws too.
double ParseDecimal(std::string_view text, const NumberFormat& format) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    std::string plain(text);
    // std::from_chars takes a leading minus but no leading plus.
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    // from_chars knows only "." as the decimal point, whatever the locale. With "," as separator,
    // "1,5" becomes "1.5", while "1.5" gets a byte that stops the parse after the 1 and is
    // refused.
    for (char& c : plain) {
        if (c == format.numberDecimalSeparator)
            c = '.';
        else if (c == '.')
            c = '\x01';  // a "." that is not the separator is no number
    }
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [at, error] = std::from_chars(plain.data(), end, value);
    // Only digits, one separator and an exponent: no "inf", no "nan", no hex, nothing left over.
    const bool digits = !plain.empty() && plain.find_first_of("iInNxX") == std::string::npos;
    if (error != std::errc() || at != end || !digits || !std::isfinite(value))
        throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text) +
                                    "\"");
    return value;
}

// These strings must stay equal to the ones given to Invoke in Start and GetVoicesBegin; renaming
// a timer target means changing both places. The table is built once, on the first call, and
// shared by all instances.
const MethodTable& GC_TextToSpeech_TutorialExample::Methods() const {
    static const MethodTable table = MethodTable::Of<GC_TextToSpeech_TutorialExample>({
        {"GetVoicesBegin", &GC_TextToSpeech_TutorialExample::GetVoicesBegin},
        {"GetTypeVoiceBegin", &GC_TextToSpeech_TutorialExample::GetTypeVoiceBegin},
    });
    return table;
}

void GC_TextToSpeech_TutorialExample::Start() {
    // 1. The client, with the key and address of the settings (the environment wins, see Settings).
    _gcTextToSpeech = &cloud::TextToSpeechClient::Shared();
    const auto& config = Engine::Current().Config();
    // Starts from the client's present settings, so a key or address the configuration lacks keeps
    // its value, as do the settings not touched here.
    cloud::TextToSpeechSettings settings = _gcTextToSpeech->Settings();
    settings.apiKey = config.Get("speech.key", settings.apiKey);
    settings.baseUrl = config.Get("speech.url", settings.baseUrl);
    _gcTextToSpeech->Configure(std::move(settings));

    // 2. The four outcome handlers.
    subscriptions_ = {
        _gcTextToSpeech->OnVoicesSuccess([this](const cloud::VoicesSuccess& r) { GetVoicesSuccessEvent(r); }),
        _gcTextToSpeech->OnSynthesizeSuccess(
            [this](const cloud::SynthesizeSuccess& r) { SynthesizeSuccessEvent(r); }),
        _gcTextToSpeech->OnVoicesFailure([this](const cloud::VoicesFailure& r) { GetVoicesFailedEvent(r); }),
        _gcTextToSpeech->OnSynthesizeFailure(
            [this](const cloud::SynthesizeFailure& r) { SynthesizeFailedEvent(r); }),
    };

    // 3. The controls.
    Ref<GC_TextToSpeech_TutorialExample> self(this);
    synthesizeButton->onClick.AddListener([self] { self->SynthesizeButtonOnClickHandler(); });
    getVoicesButton->onClick.AddListener([self] { self->GetVoicesButtonOnClickHandler(); });
    voicesDropdown->onValueChanged.AddListener(
        [self](int index) { self->VoiceSelectedDropdownOnChangedHandler(index); });
    voiceTypesDropdown->onValueChanged.AddListener(
        [self](int index) { self->VoiceTypeSelectedDropdownOnChangedHandler(index); });

    // 4. The number format.
    _provider = NumberFormat{'.'};

    // 5, 6. The two drop-down lists, each on its first entry.
    languageCodesDropdown->options.assign(kLanguageCodeNames.begin(), kLanguageCodeNames.end());
    languageCodesDropdown->SetValue(0);
    voiceTypesDropdown->options.assign(std::begin(kVoiceTypeNames), std::end(kVoiceTypeNames));
    // No voices have arrived yet, so if this reaches the change listener, FillVoicesList returns
    // at once.
    voiceTypesDropdown->SetValue(0);

    // 7, 8. The voice list in a second; the bus listener last.
    Invoke("GetVoicesBegin", 1.0);
    Listen(this, EventID::OnPostTextToSpeed, &GC_TextToSpeech_TutorialExample::OnPostTextToSpeedEvent);
}

void GC_TextToSpeech_TutorialExample::OnDestroy() {
    // The client is shared and outlives the scene: its handlers must not outlive this component.
    if (_gcTextToSpeech)
        for (const cloud::SubscriptionId id : subscriptions_) _gcTextToSpeech->Unsubscribe(id);
    subscriptions_.clear();
    _gcTextToSpeech = nullptr;
}

// Asks for the voices of the translator's language, then leaves the reply one second before the
// pick by gender. GetTypeVoiceBegin does not try again if no list is there by then.
void GC_TextToSpeech_TutorialExample::GetVoicesBegin() {
    _gcTextToSpeech->ListVoices(ToLanguageCodeText(languageTranslatorDemo->languageCode));
    Invoke("GetTypeVoiceBegin", 1.0);
}

// Replaces the voice FillVoicesList chose, without moving the drop-down. A missing preference
// counts as 0 and picks the first FEMALE voice; 1 picks the first MALE one. Any other value, or a
// list with no such voice, leaves the current voice as it was.
void GC_TextToSpeech_TutorialExample::GetTypeVoiceBegin() {
    const int gender = Engine::Current().Prefs().GetInt(MyConstant::keyGioiTinh, 0);
    if (!_voices) return;
    using cloud::SsmlVoiceGender;
    const auto pick = [&](SsmlVoiceGender wanted, const char* line) {
        for (const cloud::Voice& voice : *_voices) {
            if (voice.ssmlGender != wanted) continue;
            _currentVoice = voice;
            Log::Info(line + voice.name);
            return;
        }
    };
    if (gender == 0)
        pick(SsmlVoiceGender::FEMALE, "fin male : ");
    else if (gender == 1)
        pick(SsmlVoiceGender::MALE, "fin female : ");
}

// Replaces the whole list and selects again, so a list that arrives after the pick by gender can
// override that pick.
void GC_TextToSpeech_TutorialExample::GetVoicesSuccessEvent(const cloud::VoicesSuccess& reply) {
    _voices = reply.voices;
    FillVoicesList();
}

// Shows the voices whose names contain the selected type, ignoring case, and makes the first one
// current. If none match, the drop-down is left empty and the current voice stays.
void GC_TextToSpeech_TutorialExample::FillVoicesList() {
    if (!_voices) return;
    const int type = voiceTypesDropdown->value();
    const std::string word = type >= 0 && static_cast<std::size_t>(type) < voiceTypesDropdown->options.size()
                                 ? Lower(voiceTypesDropdown->options[static_cast<std::size_t>(type)])
                                 : std::string();
    std::vector<std::string> names;
    for (const cloud::Voice& voice : *_voices)
        if (Lower(voice.name).find(word) != std::string::npos) names.push_back(voice.name);
    voicesDropdown->options = std::move(names);
    if (voicesDropdown->options.empty()) return;
    voicesDropdown->SetValue(0);
    // Called directly so the voice is chosen whether or not SetValue notifies; running it twice
    // gives the same result.
    VoiceSelectedDropdownOnChangedHandler(0);
}

// Maps the filtered entry back to a voice by name, since its index does not count positions in
// _voices. The first voice whose name contains the entry wins.
void GC_TextToSpeech_TutorialExample::VoiceSelectedDropdownOnChangedHandler(int index) {
    if (!_voices || index < 0 || static_cast<std::size_t>(index) >= voicesDropdown->options.size()) return;
    const std::string& entry = voicesDropdown->options[static_cast<std::size_t>(index)];
    for (const cloud::Voice& voice : *_voices) {
        if (voice.name.find(entry) != std::string::npos) {
            // A copy, so the choice survives the next replacement of _voices.
            _currentVoice = voice;
            return;
        }
    }
}

// The index is not needed: FillVoicesList reads the type from the drop-down itself.
void GC_TextToSpeech_TutorialExample::VoiceTypeSelectedDropdownOnChangedHandler(int) {
    FillVoicesList();
}

void GC_TextToSpeech_TutorialExample::OnPostTextToSpeedEvent(Component*, const BusParam& param) {
    if (param.IsAbsent()) return;
    OnPostTextToSpeed(std::string(param.AsString()));
}

// Bus and button both end here. Text that comes before any voice is chosen is dropped, not queued.
// Both number fields are parsed before Synthesize, so a bad one means no request goes out.
void GC_TextToSpeech_TutorialExample::OnPostTextToSpeed(const std::string& text) {
    if (text.empty() || !_currentVoice) return;
    cloud::SynthesizeRequest request;
    request.text = text;
    request.voice.ssmlGender = _currentVoice->ssmlGender;
    // A voice always lists a code; one that lists none is sent without, and the service refuses it.
    request.voice.languageCode =
        _currentVoice->languageCodes.empty() ? "" : _currentVoice->languageCodes.front();
    request.voice.name = _currentVoice->name;
    // A text that is no number throws here: the text is not spoken and the bus drops this listener.
    request.pitch = ParseDecimal(pitchInputField->text(), _provider);
    request.speakingRate = ParseDecimal(speakingRateInputField->text(), _provider);
    request.ssml = ssmlToggle->isOn();
    request.sampleRateHertz = _currentVoice->naturalSampleRateHertz;
    _gcTextToSpeech->Synthesize(request);
}

// Replies play in the order they arrive, which need not be the order the texts were posted.
void GC_TextToSpeech_TutorialExample::SynthesizeSuccessEvent(const cloud::SynthesizeSuccess& reply) {
    audioSource->clip = reply.clip;
    audioSource->Play();
}

// The previous list and voice stay in use after a failure.
void GC_TextToSpeech_TutorialExample::GetVoicesFailedEvent(const cloud::VoicesFailure& failure) {
    Log::Info(failure.error.message);
}

void GC_TextToSpeech_TutorialExample::SynthesizeFailedEvent(const cloud::SynthesizeFailure& failure) {
    Log::Info(failure.error.message);
}

void GC_TextToSpeech_TutorialExample::SynthesizeButtonOnClickHandler() {
    const std::string text = contentInputFioeld->text();
    Log::Info("content: " + text);
    OnPostTextToSpeed(text);
}

// The cast relies on kLanguageCodeNames listing its names in the order of LanguageCode's values.
// No pick by gender follows here, so the first voice of the selected type becomes current.
void GC_TextToSpeech_TutorialExample::GetVoicesButtonOnClickHandler() {
    _gcTextToSpeech->ListVoices(
        ToLanguageCodeText(static_cast<LanguageCode>(languageCodesDropdown->value())));
}

}  // namespace oru::game
