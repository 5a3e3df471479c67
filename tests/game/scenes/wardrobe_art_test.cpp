// The wardrobe's drawings as data: the packaged files parse whole, broken data is reported and left
// out, a broken file still gives a scene, and framing keeps a drawing's look.
#include "game/scenes/wardrobe_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/scenes/wardrobe_scene.h"
#include "platform/engine/resources.h"
#include "tests/game/scenes/wardrobe_game.h"
#include "tests/support/test_world.h"

namespace oru::game {
namespace {

using testing::TempDir;
using testing::TestWorld;

// Checks the wardrobe drawings from file text to scene objects. Packaged files are parsed and
// compared with an independent reading of the same JSON, and small broken documents show which
// parts the parser drops and how it names the place. A world whose resources hold one damaged file
// then shows that the rest of the character is still built. The last test works on a drawing made
// in memory, taking its bounds and cropping to them. The parsers add to an error list given by the
// caller, so one list can gather the errors of many files.
std::string Packaged(std::string_view path) {
    auto text = ReadWholeFile(testing::ResourcesRoot() / (std::string(path) + ".json"));
    EXPECT_TRUE(text) << path;
    return text.value_or("");
}

TEST(WardrobeArt, EveryPackagedVariantParsesWhole) {
    std::vector<std::string> errors;
    const WardrobeBodyArt body = ParseWardrobeBody(Packaged(kWardrobeBodyPath), kWardrobeBodyPath, errors);
    EXPECT_FALSE(body.figure.empty());
    EXPECT_FALSE(body.head.empty());
    for (int t = 0; t < kTypeItemCount; ++t) {
        const auto type = static_cast<TypeItem>(t);
        const std::string path = WardrobeResourcePath(type);
        SCOPED_TRACE(path);
        const std::string text = Packaged(path);
        // Count the file's own variants and shapes, so that nothing was dropped on the way.
        const auto doc = nlohmann::json::parse(text);
        const WardrobeSlotArt art = ParseWardrobeSlot(text, path, errors);
        // This must hold before the loop, which uses one index for both the parsed variants and
        // the raw JSON.
        ASSERT_EQ(art.variants.size(), doc["variants"].size());
        EXPECT_GE(art.variants.size(), 4u);
        for (std::size_t i = 0; i < art.variants.size(); ++i) {
            EXPECT_FALSE(art.variants[i].name.empty());
            EXPECT_EQ(art.variants[i].shapes.size(), doc["variants"][i]["shapes"].size());
            // "back" is optional in the file; when it is absent, the default empty array makes the
            // expected count zero.
            EXPECT_EQ(art.variants[i].back.size(),
                      doc["variants"][i].value("back", nlohmann::json::array()).size());
        }
        // The clothes overlay the body: the same box. The backgrounds fill the 540x600 stage.
        const Vec2 expected = type == TypeItem::Background ? Vec2{540, 600} : body.box;
        EXPECT_EQ(art.box, expected);
    }
    // The list has collected errors from the body and all slots. The streamed message is evaluated
    // only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(WardrobeArt, BrokenDataIsReportedWithItsPlaceAndWhatIsSoundIsKept) {
    // A sound shape placed beside the broken ones. When a case still expects one shape, this is
    // the one that must have survived.
    const std::string good = R"({"kind":"ellipse","points":[[0.5,0.5],[0.1,0.2]],"fill":"#ff00ff80"})";
    struct Case {
        std::string text;
        std::size_t variants;
        std::size_t shapesOfFirst;
        std::string error;  // a fragment of the one error line expected; empty for none
    };
    // Damage is dropped at the smallest level that contains it. A bad shape leaves its neighbours,
    // a bad variant leaves the other variants, and a bad document or box leaves nothing. Indexes
    // in messages count positions in the file: for [3, {...}] the error names variants[0],
    // although the sound second entry becomes variant 0 of the result. A variant that loses its
    // only shape goes too, so the case without fill or stroke ends with one variant out of two.
    const Case cases[] = {
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[" + good + "]}]}", 1, 1, ""},
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[" + good + "]", 0, 0, "not JSON"},
        {"[1,2]", 0, 0, "must be an object"},
        {"{\"variants\":[]}", 0, 0, "\"box\""},
        {"{\"box\":[0,1],\"variants\":[]}", 0, 0, "\"box\""},
        {"{\"box\":[1,1]}", 0, 0, "\"variants\""},
        {"{\"box\":[1,1],\"variants\":[3,{\"shapes\":[" + good + "]}]}", 1, 1,
         "variants[0]: a variant must be"},
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[{\"kind\":\"star\",\"points\":[],\"fill\":\"#fff000\"}," +
             good + "]}]}",
         1, 1, "variants[0].shapes[0]: \"kind\""},
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[" + good +
             ",{\"kind\":\"polygon\",\"points\":[[0,0],[1.5,0],[0,1]],\"fill\":\"#ffffff\"}]}]}",
         1, 1, "variants[0].shapes[1]: point 1 [1.5, 0] lies outside"},
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[{\"kind\":\"bezier\",\"points\":[[0,0],[1,0],[1,1],[0,1],"
         "[0,0]],"
         "\"fill\":\"#ffffff\"}," +
             good + "]}]}",
         1, 1, "a bezier needs"},
        {"{\"box\":[1,1],\"variants\":[{\"shapes\":[{\"kind\":\"line\",\"points\":[[0,0],[1,1]],\"stroke\":"
         "\"red\","
         "\"width\":0.01}," +
             good + "]}]}",
         1, 1, "\"stroke\" must be"},
        {std::string(
             "{\"box\":[1,1],\"variants\":[{\"shapes\":[{\"kind\":\"line\",\"points\":[[0,0],[1,1]]}]},") +
             "{\"shapes\":[" + good + "]}]}",
         1, 1, "neither a fill nor a stroke"},
        {"{\"box\":[1,1],\"variants\":[{\"name\":\"x\"}]}", 0, 0, "\"shapes\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        const WardrobeSlotArt art = ParseWardrobeSlot(c.text, "wardrobe/test", errors);
        EXPECT_EQ(art.variants.size(), c.variants);
        if (!art.variants.empty()) {
            EXPECT_EQ(art.variants[0].shapes.size(), c.shapesOfFirst);
        }
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_FALSE(errors.empty());
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // the line must open with the resource's name.
        EXPECT_EQ(errors.front().rfind("Wardrobe art \"wardrobe/test\"", 0), 0u) << errors.front();
        bool found = false;
        // The fragment may be in any of the lines, since one fault can be followed by further
        // errors.
        for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << errors.front();
    }
}

// A copy of the packaged wardrobe with one file replaced, as the resources of a world.
class BrokenWardrobe {
  public:
    // Copies the regular files of the packaged folder, then overwrites `file`, given without its
    // extension. The replacement has to come after the copy, because copy_file fails on a file
    // that already exists.
    explicit BrokenWardrobe(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(dir.path() / "wardrobe");
        for (const auto& entry : std::filesystem::directory_iterator(testing::ResourcesRoot() / "wardrobe"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), dir.path() / "wardrobe" / entry.path().filename());
        std::ofstream(dir.path() / "wardrobe" / (file + ".json"), std::ios::trunc) << text;
    }
    // Owns the folder that the world reads its resources from, so this object has to be declared
    // before the world and outlive it.
    TempDir dir;
};

TEST(WardrobeArt, ABrokenOrMissingFileIsAnErrorLineAndTheCharacterStillStands) {
    // The first text is JSON cut off in the middle. The empty one stands for a missing file, which
    // is removed again after the helper has written it.
    for (const std::string text : {"{\"box\": [300, 570], \"variants\": [ {", ""}) {
        BrokenWardrobe broken("hair", text);
        if (text.empty()) std::filesystem::remove(broken.dir.path() / "wardrobe" / "hair.json");
        TestWorld w(testing::WorldOptions{.persistPreferences = false, .resources = broken.dir.path()});
        Scene& scene = w.LiveScene();
        GameObject& stage = scene.CreateObject("Stage");
        BuildCharacter(stage);
        GameObject& items = scene.CreateObject("Items");
        BuildShopItems(items, TypeItem::Hair);
        // The eyes are built into the same parent after the hair, so the child count below shows
        // both that the hair added nothing and that its failure did not stop the next type.
        BuildShopItems(items, TypeItem::Eye);
        w.Step(2);
        const auto lines = w.log().Texts(LogLevel::Error);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("Wardrobe art \"wardrobe/hair\"", 0), 0u) << lines.front();
        // The hair slot keeps one empty variant to show; its shop lists nothing; the rest is whole.
        auto hair = wardrobe_testing::FindIn(stage.children(), "SlotHair")->GetComponent<Change_NextItem>();
        ASSERT_EQ(hair->Archers.size(), 1u);
        EXPECT_TRUE(hair->Archers[0]->activeSelf());
        EXPECT_EQ(items.ChildCount(), 4u);  // the eyes' items only
        auto eyes = wardrobe_testing::FindIn(stage.children(), "SlotEye")->GetComponent<Change_NextItem>();
        EXPECT_EQ(eyes->Archers.size(), 4u);
    }
}

TEST(WardrobeArt, FramingMapsTheCropToTheWholeBoxAndKeepsSizes) {
    // The crop takes the middle half of a 300 by 600 box in both directions, giving 150 by 300.
    // Points are fractions of the box, so each shape must come out with new numbers but the same
    // size in pixels.
    VectorDrawing d{{300, 600}, {}};
    d.shapes.push_back({VectorShape::Kind::Ellipse, {{0.5f, 0.5f}, {0.1f, 0.05f}}, Color{}, Color{}, 0.01f});
    d.shapes.push_back(
        {VectorShape::Kind::RoundRect, {{0.25f, 0.25f}, {0.75f, 0.5f}, {0.02f, 0}}, Color{}, {}, 0});
    d.shapes.push_back({VectorShape::Kind::Line, {{0.25f, 0.25f}, {0.75f, 0.75f}}, {}, Color{}, 0.02f});
    auto bounds = BoundsOf(d.shapes);
    ASSERT_TRUE(bounds);
    // The line and the rounded rectangle set these limits; the ellipse spans only 0.4 to 0.6
    // across and lies inside. The stroke width does not widen the result, and the rectangle's
    // third point is a corner radius, not a position, or the left edge would be 0.02.
    EXPECT_EQ(*bounds, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    const VectorDrawing c = Crop(d, *bounds);
    EXPECT_EQ(c.box, (Vec2{150, 300}));
    // Positions are shifted and scaled: (0.5 - 0.25) / 0.5 = 0.5. Radii are only scaled: 0.1 / 0.5
    // = 0.2 across and 0.05 / 0.5 = 0.1 down.
    EXPECT_EQ(c.shapes[0].points[0], (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(c.shapes[0].points[1], (Vec2{0.2f, 0.1f}));  // radii follow their axis
    EXPECT_EQ(c.shapes[1].points[0], (Vec2{0, 0}));
    EXPECT_EQ(c.shapes[1].points[1], (Vec2{1, 0.5f}));
    // Widths and corner radii are fractions of the shorter side, which halved: they double.
    EXPECT_FLOAT_EQ(c.shapes[1].points[2].x, 0.04f);
    // The stroke was 0.01 of 300 and is now 0.02 of 150, which is 3 pixels both times.
    EXPECT_FLOAT_EQ(c.shapes[0].strokeWidth, 0.02f);
    EXPECT_FLOAT_EQ(c.shapes[2].strokeWidth, 0.04f);
    EXPECT_EQ(c.shapes[2].points[1], (Vec2{1, 1}));
    // Without shapes there is no rectangle to give, so the result is empty and callers must test
    // it before cropping.
    EXPECT_FALSE(BoundsOf({}));
}

}  // namespace
}  // namespace oru::game
