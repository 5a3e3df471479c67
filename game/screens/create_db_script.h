// Debug screen: shows the tracks of the demo store whose name holds "Game", two seconds after it starts.
#pragma once

#include <string>

#include "game/store/person.h"
#include "game/store/tracks.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"
#include "platform/orm/orm.h"

namespace oru::game {

class CreateDBScript : public Behaviour {
  public:
    // Set in the scene: every message is appended to it, on a line of its own.
    Ref<Text> DebugText;

    void Start() override;

    // Appends the message to DebugText and logs it.
    void ToConsole(const std::string& msg);
    // Each row's text form, in the order the store yields them; then the time of day.
    void ToConsole(const orm::TableQuery<tracks>& people);
    void ToConsole(const orm::TableQuery<Person>& people);

    static constexpr const char* kNoDemoStore =
        "No demo store: GameManager.dataDemo is not set, so there are no tracks to show";

  protected:
    const MethodTable& Methods() const override;

  private:
    void StartSync();
};

// The local date and time, as the debug screens log it.
[[nodiscard]] std::string NowText();

}  // namespace oru::game
