// The card-database debug screen: every card in the log, then the rename of knight_new.
#include "game/screens/existing_db_script.h"

#include "game/store/data_service.h"
#include "platform/engine/log.h"

namespace oru::game {

void ExistingDBScript::Start() {
    DataService ds(kCardDatabase);
    ToConsoleCard(ds.GetCards());
    std::optional<Card> card = ds.GetCardByKey("knight_new");
    // From the second start on the card is already renamed; there is nothing left to do.
    if (!card) {
        Log::Warning(kNoKnight);
        return;
    }
    ToConsole(card->STRINGKEY.value_or(""));
    card->STRINGKEY = "knight";
    ds.UpdateCard(*card);
}

void ExistingDBScript::ToConsoleCard(const orm::TableQuery<Card>& cards) {
    for (const Card& card : cards) ToConsole(card.ToString());
}

void ExistingDBScript::ToConsole(const std::string& msg) {
    Log::Info(msg);
}

void ExistingDBScript::ToConsole(const orm::TableQuery<Person>& people) {
    for (const Person& person : people) ToConsole(person.ToString());
}

}  // namespace oru::game
