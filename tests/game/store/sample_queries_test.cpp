// The sample rows and queries: persons made by the store, cards of the card seed, a music database.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "game/store/data_service.h"
#include "tests/game/store/store_test_support.h"

namespace oru::game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the store's sample queries against three kinds of data: persons the store creates, a
// prepared card database, and music tables the test builds itself. Collect iterates a lazy query
// and keeps one value per row, so a test can compare Ids or names in order. Where rows must be
// inspected or added behind the store's back, a second connection opens the same file.
template <class Q, class F>
auto Collect(const Q& query, F field) {
    // The element type comes from an unevaluated decltype, so begin() is not called here and an
    // empty query is fine. Decay strips references, so the vector owns its values.
    std::vector<std::decay_t<decltype(field(*query.begin()))>> out;
    for (const auto& row : query) out.push_back(field(row));
    return out;
}

auto NameOf = [](const Person& p) { return p.Name.value_or("<null>"); };
auto KeyOf = [](const Card& c) { return c.STRINGKEY.value_or("<null>"); };

using SampleQueriesTest = store_test::StoreTest;

// Built from resources/db/vardeck.sql into the build tree; copied into the data folder on first open.
constexpr const char* kCardSeed = "vardeck.db";

TEST_F(SampleQueriesTest, SamplePersonsAndTheirQueries) {
    DataService store("people.db");
    store.CreateDB();
    // The second call leaves four rows numbered from 1, not eight, so CreateDB replaces the
    // persons instead of adding to them.
    store.CreateDB();
    auto all = store.GetPersons();
    EXPECT_THAT(Collect(all, [](const Person& p) { return p.Id; }), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(Collect(all, NameOf).front(), "Quib");
    EXPECT_THAT(Collect(store.GetPersonsNamedTalvo(), NameOf), IsEmpty());
    EXPECT_THAT(Collect(store.GetPersonsNamedTalvo_Yorv(), [](const Person& p) { return p.Id; }),
                ElementsAre(4));
    // No match gives an empty optional, not an exception; the same call succeeds once CreatePerson
    // has inserted the fifth row.
    EXPECT_FALSE(store.GetPemmo());

    const Person pemmo = store.CreatePerson();
    EXPECT_EQ(pemmo.Id, 5);
    const std::optional<Person> found = store.GetPemmo();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ToString(), "[Person: Id=5, Name=Pemmo,  Surname=Felbrin, Age=21]");
    EXPECT_EQ(Collect(all, NameOf).size(), 5u);  // the same lazy sequence, run again
}

TEST_F(SampleQueriesTest, TheCardSeedHoldsEveryColumnOfTheRowClassInOrder) {
    DataService store(kCardSeed);
    // The store must be constructed first, because its opening copies the seed to the path this
    // connection uses.
    orm::Connection db(store.Path());
    std::vector<std::string> names;
    {
        auto st = db.Prepare("select name from pragma_table_info('Card') order by cid");
        while (st.Step()) names.emplace_back(st.ColumnText(0));
    }
    // ASSERT stops the test on a wrong count, because the loop below indexes names by column
    // position.
    ASSERT_EQ(names.size(), 67u);
    const auto& columns = orm::tableOf<Card>.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(names[i], std::string(columns[i].name)) << i;
}

TEST_F(SampleQueriesTest, CardQueriesOnTheSeed) {
    DataService store(kCardSeed);
    EXPECT_THAT(Collect(store.GetCards(), KeyOf),
                ElementsAre("knight_new", "archers", "giant", "fireball", "baby_dragon"));
    const std::optional<Card> knight = store.GetCardByKey("knight_new");
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->ID, 1);
    EXPECT_EQ(knight->HITPOINTS, 1452);
    EXPECT_EQ(knight->RARITY, "common");
    EXPECT_FALSE(store.GetCardByKey("KNIGHT_NEW"));  // equality is exact
    EXPECT_EQ(KeyOf(*store.GetCardByID(3)), "giant");
    EXPECT_FALSE(store.GetCardByID(42));
    EXPECT_THAT(Collect(store.GetCardsByARENA(1), KeyOf), ElementsAre("giant", "fireball"));

    // Open and closed together are the cards whose IS_OPEN is 0 or 1, and no other.
    orm::Connection db(store.Path());
    // This sixth card has an IS_OPEN of 2. The open query still returns three cards and the closed
    // one two, so it appears in neither.
    db.Execute("insert into \"Card\"(\"STRINGKEY\", \"IS_OPEN\") values (?, ?)", {"locked_twice", 2});
    EXPECT_THAT(Collect(store.GetCardsOpen(), KeyOf), ElementsAre("knight_new", "archers", "giant"));
    EXPECT_THAT(Collect(store.GetCardsClose(), KeyOf), ElementsAre("fireball", "baby_dragon"));
}

TEST_F(SampleQueriesTest, UpdateCardWritesEveryColumnOfItsRowOnly) {
    std::vector<std::string> before;
    {
        DataService store(kCardSeed);
        Card card = *store.GetCardByKey("giant");
        card.STRINGKEY = "giant_gold";
        card.LEVEL = 9;
        card.DISCREPTION = std::nullopt;
        store.UpdateCard(card);
        Card stranger = card;
        stranger.ID = 99;
        stranger.STRINGKEY = "nobody";
        // No row has the ID 99, so the update changes nothing: it neither throws nor inserts the
        // card.
        store.UpdateCard(stranger);
        before = Collect(store.GetCards(), KeyOf);
    }
    // A fresh store reads the changes back from the file. It also shows that reopening does not
    // copy the seed again, which would bring the old giant back.
    DataService again(kCardSeed);
    EXPECT_EQ(Collect(again.GetCards(), KeyOf), before);
    const std::optional<Card> gold = again.GetCardByKey("giant_gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->ID, 3);
    EXPECT_EQ(gold->LEVEL, 9);
    EXPECT_EQ(gold->HITPOINTS, 3275);
    EXPECT_FALSE(gold->DISCREPTION);
    EXPECT_FALSE(again.GetCardByKey("nobody"));
}

TEST_F(SampleQueriesTest, MusicQueriesNeedADatabaseThatHoldsTheirTables) {
    {
        // No seed has this name, so the store starts with an empty file. The queries fail only
        // when ToVector runs them.
        DataService bare("music.db");
        EXPECT_THROW((void)bare.GetTrack().ToVector(), orm::Error);
        EXPECT_THROW((void)bare.GetAlbum().ToVector(), orm::Error);
    }
    {
        orm::Connection db(DataFile("music.db").string());
        db.CreateTable<albums>();
        db.CreateTable<tracks>();
        // The zero Ids are placeholders; insertion numbers the albums 1, 2 and 3, which the last
        // check relies on.
        std::vector<albums> a = {
            {0, 1, "Acústico MTV"}, {0, 1, "Acústico MTV: Ao Vivo"}, {0, 2, "ACÚSTICO MTV"}};
        db.InsertAll(a);
        std::vector<tracks> t(3);
        t[0].Name = "Game Over";
        t[1].Name = "Quiet Night";
        t[2].Name = "the endgame";
        db.InsertAll(t);
    }
    DataService store("music.db");
    EXPECT_EQ(store.GetTrack().ToVector().size(), 3u);
    // "Game Over" and "the endgame" match despite differing in case and position, while "Quiet
    // Night" does not, leaving tracks 1 and 3.
    EXPECT_THAT(Collect(store.GetTrackContentName_Yorv(), [](const tracks& r) { return r.TrackId; }),
                ElementsAre(1, 3));
    EXPECT_EQ(store.GetAlbum().ToVector().size(), 3u);
    // Only ASCII letters match in any case, so the capital Ú does not.
    EXPECT_THAT(Collect(store.GetAlbumContentTitle_Yorv(), [](const albums& r) { return r.AlbumId; }),
                ElementsAre(1, 2));
}

}  // namespace
}  // namespace oru::game
