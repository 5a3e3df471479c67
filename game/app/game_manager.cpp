// The persistent app state and its probe.
#include "game/app/game_manager.h"

#include <sqlite3.h>

#include <stdexcept>

#include "game/app/connectivity_probe.h"
#include "game/core/persistent_singleton.h"
#include "game/store/data_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace oru::game {

Ref<GameManager> GameManager::instance;

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    ClaimPersistentInstance(instance, *this);
}

bool GameManager::CheckForInternetConnection() {
    return ProbeConnectivity("probe.url", kDefaultProbeUrl);
}

std::string GameManager::GetTextHello() {
    if (helloTexts.empty()) return {};
    const int n = static_cast<int>(helloTexts.size());
    return helloTexts[static_cast<std::size_t>(Engine::Current().Random().Range(0, n))];
}

void GameManager::CreateDBChatbotworksFromCsv(std::vector<ChatbotAIWord>& chatbotAIWords) {
    // `data` changes only once the store is open, so a failed open keeps the earlier one.
    data = std::make_shared<DataService>("DBChatBot.db");
    try {
        data->CreateDBChatbotAI(chatbotAIWords);
    } catch (const orm::Error& e) {
        if (e.Code() != SQLITE_NOTADB && e.Code() != SQLITE_CORRUPT) throw;
        // The table is rebuilt from the CSV at every start, so the damaged file holds nothing that this
        // import does not bring back; left in place it would fail the same way at every start.
        const std::string path = data->Path();
        data.reset();
        const auto aside = DataService::KeepDamagedFileAside(path);
        Log::WarningF("The greeting database {} is damaged ({}); kept aside as {} and made anew", path,
                      e.Message(), aside.string());
        data = std::make_shared<DataService>("DBChatBot.db");
        data->CreateDBChatbotAI(chatbotAIWords);
    }
    Invoke("GetChatbotAI_Hello_ByTitle", 2.0);
}

void GameManager::GetChatbotAI_Hello_ByTitle() {
    if (!data) throw std::logic_error("GameManager has no greeting store to collect the greetings from");
    // Every row is read before the first line is added, so a failed query adds nothing.
    const std::vector<ChatbotAIWord> rows = data->GetChatbotAITitle("hello").ToVector();
    for (const ChatbotAIWord& row : rows) helloTexts.push_back(row.Content.value_or(""));
}

const MethodTable& GameManager::Methods() const {
    static const auto table = MethodTable::Of<GameManager>(
        {{"GetChatbotAI_Hello_ByTitle", &GameManager::GetChatbotAI_Hello_ByTitle}});
    return table;
}

}  // namespace oru::game
