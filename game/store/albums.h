// A sample row of a music database: an album. The store never makes this table; it reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/orm/orm.h"

namespace oru::game {

struct albums {
    std::int32_t AlbumId = 0;
    std::int32_t ArtistId = 0;
    std::optional<std::string> Title;

    // "[albums: Id=1, ArtistId=2, Title=Acústico MTV]"
    [[nodiscard]] std::string ToString() const;

    static constexpr auto OrmTable() {
        return orm::Table<albums>(
            "albums", orm::Column<&albums::AlbumId>("AlbumId").PrimaryKey().AutoIncrement(),
            orm::Column<&albums::ArtistId>("ArtistId"), orm::Column<&albums::Title>("Title"));
    }
};

}  // namespace oru::game
