// The play scene's speech front: speaks every text posted for speech with a voice of the speech
// language, of the gender opposite to the user's, and carries a small control panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bus_param.h"
#include "game/translation/language_code.h"
#include "platform/cloud/text_to_speech_client.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"
#include "platform/media/audio_source.h"

namespace oru::game {

class LanguageTranslatorDemo;

enum class VoiceType { WAVENET = 0, STANDARD = 1 };

// The invariant number format: "." as the decimal separator, nothing else of a culture.
struct NumberFormat {
    char numberDecimalSeparator = '.';
};

// A decimal number as the invariant format writes it ("-2.5", " 1e1 "); anything else throws
// std::invalid_argument, as a failed parse does.
double ParseDecimal(std::string_view text, const NumberFormat& format);

class GC_TextToSpeech_TutorialExample : public Behaviour {
  public:
    Ref<Button> synthesizeButton;
    Ref<Button> getVoicesButton;
    Ref<InputField> contentInputFioeld;
    Ref<InputField> pitchInputField;
    Ref<InputField> speakingRateInputField;
    Ref<Toggle> ssmlToggle;
    Ref<Dropdown> languageCodesDropdown;
    Ref<Dropdown> voiceTypesDropdown;
    Ref<Dropdown> voicesDropdown;
    Ref<media::AudioSource> audioSource;
    Ref<LanguageTranslatorDemo> languageTranslatorDemo;

    void Start() override;
    void OnDestroy() override;

    void OnPostTextToSpeed(const std::string& text);
    void SynthesizeButtonOnClickHandler();
    void GetVoicesButtonOnClickHandler();
    void VoiceSelectedDropdownOnChangedHandler(int index);
    void VoiceTypeSelectedDropdownOnChangedHandler(int index);

    // Timer targets.
    void GetVoicesBegin();
    void GetTypeVoiceBegin();

    // What tests and the panel read.
    [[nodiscard]] const std::optional<std::vector<cloud::Voice>>& Voices() const { return _voices; }
    [[nodiscard]] const std::optional<cloud::Voice>& CurrentVoice() const { return _currentVoice; }

  protected:
    const MethodTable& Methods() const override;

  private:
    void FillVoicesList();
    void GetVoicesSuccessEvent(const cloud::VoicesSuccess& reply);
    void SynthesizeSuccessEvent(const cloud::SynthesizeSuccess& reply);
    void GetVoicesFailedEvent(const cloud::VoicesFailure& failure);
    void SynthesizeFailedEvent(const cloud::SynthesizeFailure& failure);
    // The bus listener: an absent parameter is a missing text; one that is not a string fails.
    void OnPostTextToSpeedEvent(Component* sender, const BusParam& param);

    cloud::TextToSpeechClient* _gcTextToSpeech = nullptr;
    std::optional<std::vector<cloud::Voice>> _voices;
    std::optional<cloud::Voice> _currentVoice;
    NumberFormat _provider;
    std::vector<cloud::SubscriptionId> subscriptions_;
};

}  // namespace oru::game
