// The character's slots and the shop items, built from the wardrobe's drawings.
#include "game/scenes/wardrobe_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/scenes/ui_builder.h"
#include "game/scenes/wardrobe_art.h"
#include "game/screens/change_next_item.h"
#include "game/screens/item_hair.h"
#include "platform/engine/ui/vector_art.h"
#include "platform/engine/ui/widgets.h"

namespace oru::game {
namespace {

using namespace ui::palette;

constexpr std::array<const char*, kTypeItemCount> kSlotNames = {"Hair",      "Eye",   "Top",   "Bottom",
                                                                "Underwear", "Socks", "Shoes", "Background"};
// Back to front over the background: the clothes from the skin out, then the hair, the eyes on top.
constexpr std::array<TypeItem, 7> kClothingOrder = {TypeItem::Underwear, TypeItem::Bottom, TypeItem::Top,
                                                    TypeItem::Socks,     TypeItem::Shoes,  TypeItem::Hair,
                                                    TypeItem::Eye};
// Where the figure stands on the 540x600 stage: left of the shop buttons, feet on the scenes' floor.
constexpr Rect kFigureRect{79, 18, 300, 570};

// Keeps the back part of a variant (the hair behind the body) shown exactly while its variant is.
class LinkedPart : public Behaviour {
  public:
    Ref<GameObject> part;
    void OnEnable() override { Follow(true); }
    void OnDisable() override { Follow(false); }

  private:
    void Follow(bool shown) {
        if (GameObject* p = part.Get(); p && !p->IsDestroyRequested()) p->SetActive(shown);
    }
};

GameObject& Layer(GameObject& parent, std::string name) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rect.SetStretch(0, 0, 0, 0);
    return o;
}

VectorArt& Art(GameObject& o, Vec2 box, std::vector<VectorShape> shapes, std::string name) {
    auto& art = o.AddComponent<VectorArt>();
    art.box = box;
    art.shapes = std::move(shapes);
    art.name = std::move(name);
    return art;
}

std::string SlotName(TypeItem type) {
    return kSlotNames[static_cast<std::size_t>(type)];
}

// A slot object holding one child per variant; a category without drawings keeps one empty variant so
// the slot still has something to show.
void BuildSlot(GameObject& parent, TypeItem type, const WardrobeSlotArt& art, GameObject* backLayer) {
    GameObject& slotObject = Layer(parent, "Slot" + SlotName(type));
    auto& slot = slotObject.AddComponent<Change_NextItem>();
    slot.typeItem = type;
    const std::size_t count = std::max<std::size_t>(1, art.variants.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = SlotName(type) + std::to_string(i);
        GameObject& variant = Layer(slotObject, name);
        variant.SetActive(i == 0);
        if (i < art.variants.size()) {
            const WardrobeVariantArt& v = art.variants[i];
            Art(variant, art.box, v.shapes, v.name);
            if (!v.back.empty() && backLayer) {
                GameObject& back = Layer(*backLayer, name + "Back");
                back.SetActive(false);  // shown by its variant
                Art(back, art.box, v.back, v.name);
                variant.AddComponent<LinkedPart>().part = Ref<GameObject>(back);
            }
        }
        slot.Archers.push_back(Ref<GameObject>(variant));
    }
}

// What the hair tiles show under and over each hairstyle: the head and the first eyes, so it reads as a
// hairstyle on a face.
struct HeadModel {
    std::vector<VectorShape> head;
    std::vector<VectorShape> eyes;
};

// What an item's tile shows: the variant framed close.
VectorDrawing PreviewOf(TypeItem type, const WardrobeSlotArt& art, const WardrobeVariantArt& v,
                        const HeadModel& model) {
    VectorDrawing d{art.box, {}};
    d.shapes.insert(d.shapes.end(), v.back.begin(), v.back.end());
    d.shapes.insert(d.shapes.end(), model.head.begin(), model.head.end());
    d.shapes.insert(d.shapes.end(), v.shapes.begin(), v.shapes.end());
    d.shapes.insert(d.shapes.end(), model.eyes.begin(), model.eyes.end());
    if (type == TypeItem::Background) return d;
    auto bounds = BoundsOf(d.shapes);
    if (!bounds) return d;
    // A margin, kept inside the box so that nothing is drawn past the tile.
    const float padX = bounds->w * 0.08f + 0.01f, padY = bounds->h * 0.08f + 0.01f;
    const float x0 = std::max(0.0f, bounds->x - padX), y0 = std::max(0.0f, bounds->y - padY);
    const float x1 = std::min(1.0f, bounds->x + bounds->w + padX),
                y1 = std::min(1.0f, bounds->y + bounds->h + padY);
    return Crop(d, Rect{x0, y0, x1 - x0, y1 - y0});
}

// The tiles' colours by category: a skin tone under the eyes, soft pastels elsewhere.
Color TileColor(TypeItem type) {
    switch (type) {
        case TypeItem::Eye:
            return Color::Rgb(0xFDE6D8);
        case TypeItem::Hair:
            return Color::Rgb(0xF3E9FB);
        case TypeItem::Background:
            return Color::Rgb(0xFFFFFF);
        default:
            return Color::Rgb(0xFFF4F8);
    }
}

// A play mark in a circle (the unlock button) and a small padlock badge (over the locked preview).
std::vector<VectorShape> PlayIcon() {
    VectorShape disc{VectorShape::Kind::Ellipse, {{0.5f, 0.5f}, {0.5f, 0.5f}}, Color::Rgb(0xFFFFFF), {}, 0};
    VectorShape play{
        VectorShape::Kind::Polygon, {{0.4f, 0.28f}, {0.74f, 0.5f}, {0.4f, 0.72f}}, kRoseDeep, {}, 0};
    return {disc, play};
}

std::vector<VectorShape> LockIcon() {
    const Color ink = Color::Rgb(0x8A5A78);
    VectorShape shackle{VectorShape::Kind::Line,
                        {{0.3f, 0.5f},
                         {0.3f, 0.3f},
                         {0.36f, 0.17f},
                         {0.5f, 0.12f},
                         {0.64f, 0.17f},
                         {0.7f, 0.3f},
                         {0.7f, 0.5f}},
                        {},
                        ink,
                        0.1f};
    VectorShape body{VectorShape::Kind::RoundRect,
                     {{0.18f, 0.45f}, {0.82f, 0.92f}, {0.1f, 0}},
                     Color::Rgb(0xFFD36E),
                     ink,
                     0.05f};
    VectorShape hole{VectorShape::Kind::Ellipse, {{0.5f, 0.66f}, {0.07f, 0.08f}}, ink, {}, 0};
    return {shackle, body, hole};
}

void Anchor(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    o.rect.anchorMin = anchorMin;
    o.rect.anchorMax = anchorMax;
    o.rect.offsetMin = offsetMin;
    o.rect.offsetMax = offsetMax;
}

constexpr float kRowGap = 10;
constexpr float kTileWidth = 104;
constexpr float kTileGap = 10;

void BuildItem(GameObject& items, TypeItem type, std::size_t i, std::size_t count, const WardrobeSlotArt& art,
               const HeadModel& model) {
    const WardrobeVariantArt& v = art.variants[i];
    GameObject& item = ui::Panel(items, "Item" + std::to_string(i), {}, Color::Rgb(0xFFFBFD), 20);
    const float top = static_cast<float>(i) / static_cast<float>(count);
    const float bottom = static_cast<float>(i + 1) / static_cast<float>(count);
    Anchor(item, {0, top}, {1, bottom}, {0, i == 0 ? 0 : kRowGap / 2},
           {0, i + 1 == count ? 0 : -kRowGap / 2});
    Image& card = *item.GetComponent<Image>();
    card.borderColor = Color::Rgb(0xF2CFDD);
    card.borderWidth = 2;

    GameObject& tile = ui::Panel(item, "Preview", {}, TileColor(type), 16);
    Anchor(tile, {0, 0}, {0, 1}, {6, 6}, {kTileWidth, -6});
    GameObject& picture = tile.CreateChild("Art");
    picture.rect.SetStretch(5, 5, 5, 5);
    VectorDrawing preview = PreviewOf(type, art, v, model);
    Art(picture, preview.box, std::move(preview.shapes), v.name);

    // The unlock button: its first child is the label that ItemHair fills; a play mark beside it, and a
    // padlock over the preview's corner that goes with the button.
    auto unlock = ui::MakeButton(item, "btUnlock", {}, "", kRoseDeep, Color::Rgb(0xFFFFFF), 20, 18);
    Anchor(*unlock.object, {0, 0}, {1, 1}, {kTileWidth + kTileGap, 6}, {-6, -6});
    GameObject& label = *unlock.object->GetChild(0);
    label.rect.SetStretch(50, 2, 8, 2);
    unlock.label->wrap = true;
    unlock.label->bold = false;
    GameObject& play = unlock.object->CreateChild("Play");
    Anchor(play, {0, 0.5f}, {0, 0.5f}, {12, -17}, {46, 17});
    Art(play, {1, 1}, PlayIcon(), "play");
    GameObject& lock = unlock.object->CreateChild("Lock");
    Anchor(lock, {0, 0}, {0, 0}, {-kTileGap - 34, -2}, {-kTileGap - 4, 30});
    Art(lock, {1, 1}, LockIcon(), "lock");

    auto use = ui::MakeButton(item, "btUse", {}, "Wear", kMint, kInk, 30, 18);
    Anchor(*use.object, {0, 0}, {1, 1}, {kTileWidth + kTileGap, 6}, {-6, -6});
    use.object->GetChild(0)->rect.SetStretch(0, 0, 0, 0);
    use.object->SetActive(false);

    auto& shopItem = item.AddComponent<ItemHair>();
    shopItem.btUnlock = Ref<Button>(unlock.button);
    shopItem.btUse = Ref<Button>(use.button);
    shopItem.typeItem = type;
}

}  // namespace

void BuildCharacter(GameObject& stage) {
    GameObject& backgrounds = Layer(stage, "Backdrop");
    BuildSlot(backgrounds, TypeItem::Background, LoadWardrobeSlot(TypeItem::Background), nullptr);

    GameObject& figure = stage.CreateChild("Character");
    figure.rect.SetFixed(kFigureRect.x, kFigureRect.y, kFigureRect.w, kFigureRect.h);
    GameObject& hairBack = Layer(figure, "HairBack");
    const WardrobeBodyArt body = LoadWardrobeBody();
    std::vector<VectorShape> bodyShapes = body.figure;
    bodyShapes.insert(bodyShapes.end(), body.head.begin(), body.head.end());
    Art(Layer(figure, "Body"), body.box, std::move(bodyShapes), "body");
    for (TypeItem type : kClothingOrder) BuildSlot(figure, type, LoadWardrobeSlot(type), &hairBack);
}

void BuildShopItems(GameObject& items, TypeItem type) {
    const WardrobeSlotArt art = LoadWardrobeSlot(type);
    HeadModel model;
    if (type == TypeItem::Hair) {
        model.head = LoadWardrobeBody().head;
        const WardrobeSlotArt eyes = LoadWardrobeSlot(TypeItem::Eye);
        if (!eyes.variants.empty()) model.eyes = eyes.variants.front().shapes;
    }
    for (std::size_t i = 0; i < art.variants.size(); ++i)
        BuildItem(items, type, i, art.variants.size(), art, model);
}

}  // namespace oru::game
