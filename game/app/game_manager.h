// The persistent app state: translation and greeting switches, greeting lines, connectivity probe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace oru::game {

class DataService;
struct ChatbotAIWord;

class GameManager : public Behaviour {
  public:
    GameManager();
    ~GameManager() override;

    static Ref<GameManager> instance;

    bool translateAble = true;
    bool isVietnamese = false;
    std::vector<std::string> helloTexts;

    // The greeting store, set by the greeting import; `dataDemo` is only read by a debug screen.
    std::shared_ptr<DataService> data;
    std::shared_ptr<DataService> dataDemo;

    // Blocking: true when the probe page answered with a success status, false on any failure.
    bool CheckForInternetConnection();
    // One greeting line at random; the empty string when there is none.
    std::string GetTextHello();

    void Awake() override;

    // The greeting import: makes the greeting store on "DBChatBot.db", replaces its table with the rows
    // (which then hold their ids) and collects the greeting lines 2 s later.
    void CreateDBChatbotworksFromCsv(std::vector<ChatbotAIWord>& chatbotAIWords);
    // Appends the content of every row titled with "hello" to helloTexts, in row order (timer only).
    void GetChatbotAI_Hello_ByTitle();

    // The probe address: setting "probe.url".
    static constexpr const char* kDefaultProbeUrl = "http://www.example.com/";

  protected:
    const MethodTable& Methods() const override;
};

}  // namespace oru::game
