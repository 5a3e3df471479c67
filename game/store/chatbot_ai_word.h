// One row of the greeting store: a title and its text; rows titled with "hello" hold the greeting lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/orm/orm.h"

namespace oru::game {

struct ChatbotAIWord {
    std::int32_t Id = 0;
    std::optional<std::string> Title;
    std::optional<std::string> Content;

    // For debugging only: "[ChatbotAIWord: Id=1, Title=hello,  Content=Xin chào]".
    [[nodiscard]] std::string ToString() const;

    static constexpr auto OrmTable() {
        return orm::Table<ChatbotAIWord>(
            "ChatbotAIWord", orm::Column<&ChatbotAIWord::Id>("Id").PrimaryKey().AutoIncrement(),
            orm::Column<&ChatbotAIWord::Title>("Title"), orm::Column<&ChatbotAIWord::Content>("Content"));
    }
};

}  // namespace oru::game
