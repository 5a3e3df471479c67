// Debug screen: opens the card database, logs every card and renames the card "knight_new" to "knight".
#pragma once

#include <string>

#include "game/store/card.h"
#include "game/store/person.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/widgets.h"
#include "platform/orm/orm.h"

namespace oru::game {

class ExistingDBScript : public Behaviour {
  public:
    // Scene data; this screen only logs, and never writes it.
    Ref<Text> DebugText;

    void Start() override;

    void ToConsoleCard(const orm::TableQuery<Card>& cards);
    // Logs the message.
    void ToConsole(const std::string& msg);
    void ToConsole(const orm::TableQuery<Person>& people);

    static constexpr const char* kCardDatabase = "vardeck.db";
    static constexpr const char* kNoKnight = "No card has the key knight_new: nothing to rename";
};

}  // namespace oru::game
