// The demo-store debug screen: tracks named with "Game", shown on its text and in the log.
#include "game/screens/create_db_script.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "game/app/game_manager.h"
#include "game/store/data_service.h"
#include "platform/engine/log.h"

namespace oru::game {

std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", local);
}

void CreateDBScript::Start() {
    Invoke("StartSync", 2.0);
}

void CreateDBScript::StartSync() {
    GameManager* manager = GameManager::instance.Get();
    DataService* ds = manager ? manager->dataDemo.get() : nullptr;
    // Nothing in the game makes a demo store, so this is the usual outcome: say so on screen and stop.
    if (!ds) {
        ToConsole(kNoDemoStore);
        return;
    }
    auto all = ds->GetTrack();  // made and dropped unread: no statement runs
    (void)all;
    Log::Info(NowText());
    ToConsole(ds->GetTrackContentName_Yorv());
}

void CreateDBScript::ToConsole(const orm::TableQuery<tracks>& people) {
    for (const tracks& track : people) ToConsole(track.ToString());
    Log::Info(NowText());
}

void CreateDBScript::ToConsole(const orm::TableQuery<Person>& people) {
    for (const Person& person : people) ToConsole(person.ToString());
}

void CreateDBScript::ToConsole(const std::string& msg) {
    DebugText->SetText(DebugText->text() + "\n" + msg);
    Log::Info(msg);
}

const MethodTable& CreateDBScript::Methods() const {
    static const auto table = MethodTable::Of<CreateDBScript>({{"StartSync", &CreateDBScript::StartSync}});
    return table;
}

}  // namespace oru::game
