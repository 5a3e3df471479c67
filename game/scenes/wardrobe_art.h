// The wardrobe's drawings as data: each category's variants and the body, read from resources/wardrobe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/types.h"
#include "platform/engine/types.h"
#include "platform/engine/ui/vector_art.h"

namespace oru::game {

// Shapes in a 0..1 box of the given aspect, as a VectorArt draws them.
struct VectorDrawing {
    Vec2 box{1, 1};
    std::vector<VectorShape> shapes;
};

struct WardrobeVariantArt {
    std::string name;
    std::vector<VectorShape> shapes;  // drawn in the category's layer
    std::vector<VectorShape> back;    // drawn behind the body (the back of long hair)
};

struct WardrobeSlotArt {
    Vec2 box{1, 1};
    std::vector<WardrobeVariantArt> variants;
};

struct WardrobeBodyArt {
    Vec2 box{1, 1};
    std::vector<VectorShape> figure;  // shadow, legs, arms, torso, neck
    std::vector<VectorShape> head;    // ears, face and its features; also under the hair and eye previews
};

// Resource path of a category's drawings ("wardrobe/hair"), and of the body.
std::string WardrobeResourcePath(TypeItem type);
inline constexpr std::string_view kWardrobeBodyPath = "wardrobe/body";

// Parsing: every problem is added to errors (naming source and where), and whatever is sound is kept:
// a broken shape is left out of its variant, a broken variant out of its category, a broken file
// gives no variants.
WardrobeSlotArt ParseWardrobeSlot(std::string_view text, std::string_view source,
                                  std::vector<std::string>& errors);
WardrobeBodyArt ParseWardrobeBody(std::string_view text, std::string_view source,
                                  std::vector<std::string>& errors);

// The same from the engine's resources; each problem becomes an error line of the log.
WardrobeSlotArt LoadWardrobeSlot(TypeItem type);
WardrobeBodyArt LoadWardrobeBody();

// The rectangle (in box units) the shapes cover, or none for no shapes.
std::optional<Rect> BoundsOf(const std::vector<VectorShape>& shapes);
// The part of a drawing inside crop (box units) as a drawing of its own: points, radii and stroke
// widths follow, so it looks the same, only framed closer.
VectorDrawing Crop(const VectorDrawing& drawing, Rect crop);

}  // namespace oru::game
