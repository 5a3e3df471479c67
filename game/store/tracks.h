// A sample row of a music database: a track. The store never makes this table; it reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/orm/orm.h"

namespace oru::game {

struct tracks {
    std::int32_t TrackId = 0;
    std::optional<std::string> Name;
    std::int32_t AlbumId = 0;
    std::int32_t MediaTypeId = 0;
    std::int32_t GenreId = 0;
    std::optional<std::string> Composer;
    std::int32_t Milliseconds = 0;
    std::int32_t Bytes = 0;
    std::int32_t UnitPrice = 0;

    // "[tracks: TrackId=1, AlbumId=2, Name=Game Over]"
    [[nodiscard]] std::string ToString() const;

    static constexpr auto OrmTable() {
        return orm::Table<tracks>(
            "tracks", orm::Column<&tracks::TrackId>("TrackId").PrimaryKey().AutoIncrement(),
            orm::Column<&tracks::Name>("Name"), orm::Column<&tracks::AlbumId>("AlbumId"),
            orm::Column<&tracks::MediaTypeId>("MediaTypeId"), orm::Column<&tracks::GenreId>("GenreId"),
            orm::Column<&tracks::Composer>("Composer"), orm::Column<&tracks::Milliseconds>("Milliseconds"),
            orm::Column<&tracks::Bytes>("Bytes"), orm::Column<&tracks::UnitPrice>("UnitPrice"));
    }
};

}  // namespace oru::game
