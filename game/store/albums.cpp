// Text form of a sample album.
#include "game/store/albums.h"

#include <fmt/format.h>

namespace oru::game {

std::string albums::ToString() const {
    return fmt::format("[albums: Id={}, ArtistId={}, Title={}]", AlbumId, ArtistId, Title.value_or(""));
}

}  // namespace oru::game
