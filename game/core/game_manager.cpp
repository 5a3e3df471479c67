// The persistent app state and its probe.
#include "game/core/game_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/http_probe.h"

namespace oru::game {

// Makes the first object to wake the shared instance, and answers two queries from the running
// Engine: a connectivity probe and a random pick from helloTexts.
Ref<GameManager> GameManager::instance;

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    GameManager* live = instance.Get();
    if (!live) {
        instance = Ref<GameManager>(this);
    } else if (live != this) {
        gameObject().Destroy();
    }
    gameObject().KeepAcrossLoads();
}

bool GameManager::CheckForInternetConnection() {
    const auto& config = Engine::Current().Config();
    net::ProbeOptions options;
    // The settings may override the timeout; otherwise it is 10 seconds.
    options.timeout = std::chrono::milliseconds(config.GetInt("probe.timeout_ms", 10'000));
    return net::ProbeUrl(config.Get("probe.url", kDefaultProbeUrl), options);
}

std::string GameManager::GetTextHello() {
    if (helloTexts.empty()) return {};
    const int n = static_cast<int>(helloTexts.size());
    // The index relies on Range excluding its upper bound: three texts allow 0 to 2.
    return helloTexts[static_cast<std::size_t>(Engine::Current().Random().Range(0, n))];
}

}  // namespace oru::game
