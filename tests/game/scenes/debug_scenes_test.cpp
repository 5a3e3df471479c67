// The database debug screens, opened as their scenes: what they log, what they show, what they change.
#include "game/scenes/debug_scenes.h"

#include <gmock/gmock.h>

#include "game/app/game_manager.h"
#include "game/screens/create_db_script.h"
#include "game/screens/existing_db_script.h"
#include "game/store/data_service.h"
#include "tests/game/store/store_test_support.h"

namespace oru::game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Opens the database debug scenes in a test world and compares three results: the log lines, the
// text on screen and the rows left in the database files. Each test first puts the data folder
// into the wanted state, since an existing file there changes what a screen does on opening. It
// then loads the scene through Open and, for the track screen, moves the clock past its two-second
// delay. The world and its data folder come from the base fixture, and the scenes are registered
// in the constructor so that every test can load them by name.
class DebugScreensTest : public store_test::StoreTest {
  protected:
    DebugScreensTest() { RegisterDebugScenes(world().engine()); }

    // The step after loading runs the scene's first frame. A failed load returns from this helper
    // only; the calling test goes on to its own checks.
    void Open(std::string_view scene) {
        ASSERT_TRUE(world().engine().LoadScene(scene));
        world().Step();
    }
    // The placeholder turns a missing text object into a readable mismatch instead of a null
    // access, and keeps it distinct from a text that is present but empty.
    std::string ScreenText() {
        GameObject* text = GameObject::Find("DebugText");
        return text ? text->GetComponent<Text>()->text() : "<no DebugText>";
    }
    std::string CardSeedPath() { return DataFile("vardeck.db").string(); }
};

TEST_F(DebugScreensTest, TheCardScreenListsTheCardsAndRenamesTheKnightOnce) {
    Open(kExistingDBScene);
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
    // ElementsAre fixes the whole list and its order: the copy into the data folder first, then
    // five cards, then the card found under its old key.
    EXPECT_THAT(InfoLines(), ElementsAre("Database not in Persistent path", "Database written",
                                         "Final PATH: " + CardSeedPath(), "Card", "Card", "Card", "Card",
                                         "Card", "knight_new"));
    EXPECT_THAT(ScreenText(), HasSubstr("Card\nCard\nCard\nCard\nCard\nknight_new"));
    {
        // A second service on the same file shows that the rename was stored and not just
        // displayed. The block closes it before the scene is opened again.
        DataService copy("vardeck.db");
        EXPECT_FALSE(copy.GetCardByKey("knight_new"));
        ASSERT_TRUE(copy.GetCardByKey("knight"));
        EXPECT_EQ(copy.GetCardByKey("knight")->ID, 1);
    }

    // Later starts reuse the renamed copy: there is no knight_new left to rename.
    world().log().Clear();
    Open(kExistingDBScene);
    // The two lines about writing the database are gone because the file now exists.
    EXPECT_THAT(InfoLines(),
                ElementsAre("Final PATH: " + CardSeedPath(), "Card", "Card", "Card", "Card", "Card"));
    EXPECT_THAT(world().log().Texts(LogLevel::Warning), ElementsAre(ExistingDBScript::kNoKnight));
    EXPECT_THAT(ScreenText(), HasSubstr("[warning] " + std::string(ExistingDBScript::kNoKnight)));
}

TEST_F(DebugScreensTest, ACardDatabaseWithoutTheTableStopsAtTheCardsWithSqlitesError) {
    // SQLite accepts a zero-byte file as an empty database, so opening succeeds and the first
    // query is what fails. As the file exists, the seed is not copied over it.
    store_test::WriteBytes(DataFile("vardeck.db"), "");  // as made from a package without the seed
    Open(kExistingDBScene);
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("no such table: Card")));
    EXPECT_THAT(InfoLines(), ElementsAre("Final PATH: " + CardSeedPath()));
    EXPECT_THAT(ScreenText(), HasSubstr("[error] "));
}

TEST_F(DebugScreensTest, TheTrackScreenWithoutADemoStoreSaysSoAfterTwoSeconds) {
    Open(kCreateDBScene);
    // The two advances stop at 1.9 and 2.1 seconds, on either side of the delay, with room for the
    // step already made in Open.
    world().Advance(1.9);
    EXPECT_EQ(ScreenText(), "");
    world().Advance(0.2);
    EXPECT_EQ(ScreenText(), std::string("\n") + CreateDBScript::kNoDemoStore);
    EXPECT_THAT(InfoLines(), ElementsAre(CreateDBScript::kNoDemoStore));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DebugScreensTest, TheTrackScreenShowsTheGameTracksOfTheDemoStoreBetweenTwoTimes) {
    {
        // The rows get ids 1 to 3 in insertion order. "Silence" takes id 2 and must be absent
        // later, while "Game On" and "Endgame" show that the match ignores case. The block closes
        // the connection before the service opens the file.
        orm::Connection db(DataFile("music.db").string());
        db.CreateTable<tracks>();
        std::vector<tracks> rows(3);
        rows[0].Name = "Game On";
        rows[0].AlbumId = 4;
        rows[1].Name = "Silence";
        rows[2].Name = "Endgame";
        db.InsertAll(rows);
    }
    Open(kCreateDBScene);
    // The store is set after the scene opens but before the delay is over, which is early enough
    // because the screen looks for it only then.
    GameManager::instance->dataDemo = std::make_shared<DataService>("music.db");
    world().log().Clear();
    world().Advance(2.1);
    EXPECT_EQ(ScreenText(),
              "\n[tracks: TrackId=1, AlbumId=4, Name=Game On]\n[tracks: TrackId=3, AlbumId=0, Name=Endgame]");
    const std::vector<std::string> lines = InfoLines();
    // The size is asserted first because the lines are indexed below. The two times appear in the
    // log but not in the screen text.
    ASSERT_EQ(lines.size(), 4u);
    const auto looksLikeTime =
        ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    EXPECT_THAT(lines[0], looksLikeTime);
    EXPECT_EQ(lines[1], "[tracks: TrackId=1, AlbumId=4, Name=Game On]");
    EXPECT_EQ(lines[2], "[tracks: TrackId=3, AlbumId=0, Name=Endgame]");
    EXPECT_THAT(lines[3], looksLikeTime);
}

}  // namespace
}  // namespace oru::game
