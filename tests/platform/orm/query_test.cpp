// Queries: lazy re-runs, the LIKE substring match, equality and first-row filters, the caller's own
// statements, and wide tables read back by column name.
#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>

#include "tests/platform/orm/orm_test_support.h"

namespace oru_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

static_assert(std::ranges::input_range<orm::TableQuery<GreetingRow>>);
static_assert(std::ranges::input_range<orm::Query<GreetingRow>>);

std::vector<std::string> TitlesOf(const orm::TableQuery<GreetingRow>& query) {
    std::vector<std::string> titles;
    for (const GreetingRow& row : query) titles.push_back(row.Title.value_or("<null>"));
    return titles;
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(OrmTest, ALazyQueryRunsOnEveryIterationAndSeesChanges) {
    auto hello = db.Table<GreetingRow>().WhereContains<&GreetingRow::Title>("hello");
    EXPECT_THAT(ran, IsEmpty());
    // Nothing ran when it was made; the table is missing only when it is iterated.
    EXPECT_THROW((void)hello.begin(), orm::Error);

    std::vector<GreetingRow> rows = Greetings({"hello one", "other"});
    Replace(rows);
    EXPECT_THAT(TitlesOf(hello), ElementsAre("hello one"));

    GreetingRow more{0, "hello two", "x"};
    db.Insert(more);
    rows[1].Title = "now hello too";
    db.Update(rows[1]);
    EXPECT_THAT(TitlesOf(hello), ElementsAre("hello one", "now hello too", "hello two"));
    // The run on the missing table failed to prepare, so it never started.
    EXPECT_EQ(CountOf(ran, hello.Sql()), 2u);
}

TEST_F(OrmTest, AQueryKeepsItsConnectionAlive) {
    std::vector<GreetingRow> rows = Greetings({"hello"});
    Replace(rows);
    std::optional<orm::Connection> own(std::in_place, path);
    auto query = own->Table<GreetingRow>();
    own.reset();
    EXPECT_THAT(TitlesOf(query), ElementsAre("hello"));
}

TEST_F(OrmTest, ContainsIsSqliteLikeWithTheTextAsOneParameter) {
    std::vector<GreetingRow> rows = Greetings({"hello", "HeLLo there", "say hello", "shellow", "hel lo",
                                               "help", std::nullopt, "hallo", "50% off", "chào", "CHÀO"});
    Replace(rows);
    auto titlesContaining = [&](const std::string& text) {
        return TitlesOf(db.Table<GreetingRow>().WhereContains<&GreetingRow::Title>(text));
    };
    // ASCII letters in any case, inside longer words, never split; null titles never match.
    EXPECT_THAT(titlesContaining("hello"), ElementsAre("hello", "HeLLo there", "say hello", "shellow"));
    // No escape character: % and _ in the text are wildcards.
    EXPECT_THAT(titlesContaining("h_llo"),
                ElementsAre("hello", "HeLLo there", "say hello", "shellow", "hallo"));
    EXPECT_EQ(titlesContaining("%").size(), rows.size() - 1);
    EXPECT_EQ(titlesContaining("").size(), rows.size() - 1);
    // Letters outside ASCII match only exactly.
    EXPECT_THAT(titlesContaining("chào"), ElementsAre("chào"));
    EXPECT_THAT(titlesContaining("CHÀO"), ElementsAre("CHÀO"));
    EXPECT_THAT(titlesContaining("'"), IsEmpty());
}

TEST_F(OrmTest, EqualityIsExactAndFirstTakesOneRow) {
    std::vector<GreetingRow> rows = Greetings({"Pemmo", "pemmo", "Pemmo", "Talvo "});
    Replace(rows);
    auto pemmo = db.Table<GreetingRow>().WhereEquals<&GreetingRow::Title>("Pemmo");
    EXPECT_EQ(pemmo.ToVector().size(), 2u);
    const auto first = pemmo.First();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, 1);
    EXPECT_FALSE(db.Table<GreetingRow>().WhereEquals<&GreetingRow::Title>("Talvo").First());
    EXPECT_EQ(db.Table<GreetingRow>().WhereEquals<&GreetingRow::Id>(4).First()->Title, "Talvo ");
    // SQL equality: comparing with null matches nothing, not the null rows.
    EXPECT_THAT(db.Table<GreetingRow>().WhereEquals<&GreetingRow::Content>(std::nullopt).ToVector(),
                IsEmpty());
}

TEST_F(OrmTest, CallersOwnStatementsBindValuesAndMapByName) {
    std::vector<GreetingRow> rows = Greetings({"a", "b", "c", "d"});
    Replace(rows);
    // Columns are matched by name in any order and case; unknown ones are skipped, missing ones stay default.
    auto picked = db.Select<GreetingRow>(
        "select upper(title) as TITLE, 'extra' as Unknown, id from ChatbotAIWord where id > ? and title <> ? "
        "order by id desc",
        {1, "c"});
    std::vector<std::string> seen;
    for (const GreetingRow& row : picked) {
        EXPECT_FALSE(row.Content);
        seen.push_back(std::to_string(row.Id) + *row.Title);
    }
    EXPECT_THAT(seen, ElementsAre("4D", "2B"));
    EXPECT_EQ(db.Select<GreetingRow>("select * from ChatbotAIWord where Id = ?", {9}).First(), std::nullopt);

    EXPECT_EQ(db.Execute("update ChatbotAIWord set Content = ? where Id <= ?", {"changed", 2}), 2);
    EXPECT_EQ(db.Table<GreetingRow>().WhereEquals<&GreetingRow::Content>("changed").ToVector().size(), 2u);
}

// A table as wide as the card database's, to read back from a hand-made table by column name.
// clang-format off
#define ORU_WIDE_INTS(X)                                                                                      \
    X(C03) X(C04) X(C05) X(C06) X(C07) X(C08) X(C09) X(C10) X(C11) X(C12) X(C13) X(C14) X(C15) X(C16) X(C17) \
    X(C18) X(C19) X(C20) X(C21) X(C22) X(C23) X(C24) X(C25) X(C26) X(C27) X(C28) X(C29) X(C30) X(C31) X(C32) \
    X(C33) X(C34) X(C35) X(C36) X(C37) X(C38) X(C39) X(C40) X(C41) X(C42) X(C43) X(C44) X(C45) X(C46) X(C47) \
    X(C48) X(C49) X(C50) X(C51) X(C52) X(C53) X(C54) X(C55) X(C56) X(C57) X(C58) X(C59) X(C60) X(C61) X(C62) \
    X(C63) X(C64) X(C65) X(IS_OPEN)
// clang-format on

struct WideRow {
#define ORU_MEMBER(name) std::int32_t name = 0;
    std::int32_t ID = 0;
    std::optional<std::string> STRINGKEY;
    ORU_WIDE_INTS(ORU_MEMBER)
    std::optional<std::string> DISCREPTION;
#undef ORU_MEMBER

    // clang-format off
    static constexpr auto OrmTable() {
#define ORU_COLUMN(name) orm::Column<&WideRow::name>(#name),
        return orm::Table<WideRow>("Wide", orm::Column<&WideRow::ID>("ID").PrimaryKey().AutoIncrement(),
                                   orm::Column<&WideRow::STRINGKEY>("STRINGKEY"), ORU_WIDE_INTS(ORU_COLUMN)
                                   orm::Column<&WideRow::DISCREPTION>("DISCREPTION"));
#undef ORU_COLUMN
    }
    // clang-format on
};
#undef ORU_WIDE_INTS

static_assert(orm::tableOf<WideRow>.columnCount == 67);

TEST_F(OrmTest, AWideSeedTableIsReadByNameAndUpdatedByKey) {
    // The seed's columns are in another order and case, with one the row class does not know.
    std::string columns = "extra text";
    for (const auto& column : orm::tableOf<WideRow>.Columns()) {
        std::string name(column.name);
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return std::tolower(c); });
        columns = name + (name == "id" ? " integer primary key autoincrement" : "") + ", " + columns;
    }
    db.ExecuteScript(
        "create table Wide(" + columns +
        ");"
        "insert into Wide(stringkey, c40, is_open, discreption, extra) values"
        " ('knight_new', 7, 1, 'first', 'e'), ('archer', 7, 0, null, 'e'), ('giant', 8, 2, 'x', 'e');");

    const auto cards = db.Table<WideRow>().ToVector();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].ID, 1);
    EXPECT_EQ(cards[0].STRINGKEY, "knight_new");
    EXPECT_EQ(cards[0].C40, 7);
    EXPECT_EQ(cards[0].DISCREPTION, "first");
    EXPECT_EQ(cards[1].DISCREPTION, std::nullopt);
    EXPECT_EQ(db.Table<WideRow>().WhereEquals<&WideRow::C40>(7).ToVector().size(), 2u);
    EXPECT_EQ(db.Table<WideRow>().WhereEquals<&WideRow::IS_OPEN>(1).ToVector().size() +
                  db.Table<WideRow>().WhereEquals<&WideRow::IS_OPEN>(0).ToVector().size(),
              2u);

    auto knight = db.Table<WideRow>().WhereEquals<&WideRow::STRINGKEY>("knight_new").First();
    ASSERT_TRUE(knight);
    knight->STRINGKEY = "knight";
    knight->C65 = 65;
    EXPECT_EQ(db.Update(*knight), 1);

    orm::Connection reopened(path);
    EXPECT_FALSE(reopened.Table<WideRow>().WhereEquals<&WideRow::STRINGKEY>("knight_new").First());
    const auto renamed = reopened.Table<WideRow>().WhereEquals<&WideRow::ID>(1).First();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->STRINGKEY, "knight");
    EXPECT_EQ(renamed->C65, 65);
    EXPECT_EQ(renamed->C40, 7);
    // The column the row class does not know is left alone by the update.
    auto extra = reopened.Prepare("select extra from Wide where id = 1");
    ASSERT_TRUE(extra.Step());
    EXPECT_EQ(extra.ColumnText(0), "e");
}

}  // namespace
}  // namespace oru_test
