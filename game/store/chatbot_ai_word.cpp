// Text form of a greeting row.
#include "game/store/chatbot_ai_word.h"

#include <fmt/format.h>

namespace oru::game {

std::string ChatbotAIWord::ToString() const {
    return fmt::format("[ChatbotAIWord: Id={}, Title={},  Content={}]", Id, Title.value_or(""),
                       Content.value_or(""));
}

}  // namespace oru::game
