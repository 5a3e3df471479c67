// Text form of a sample track.
#include "game/store/tracks.h"

#include <fmt/format.h>

namespace oru::game {

std::string tracks::ToString() const {
    return fmt::format("[tracks: TrackId={}, AlbumId={}, Name={}]", TrackId, AlbumId, Name.value_or(""));
}

}  // namespace oru::game
