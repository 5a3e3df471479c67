// How a row class is written and used: the whole of it, as a game store would do it.
#include <gmock/gmock.h>

#include "tests/platform/orm/orm_test_support.h"

namespace oru_test {
namespace {

// A row class: plain members, and its table described once beside them.
struct Pet {
    std::int32_t Id = 0;
    std::optional<std::string> Name;
    std::int32_t Age = 0;

    static constexpr auto OrmTable() {
        return orm::Table<Pet>("Pet", orm::Column<&Pet::Id>("Id").PrimaryKey().AutoIncrement(),
                               orm::Column<&Pet::Name>("Name"), orm::Column<&Pet::Age>("Age"));
    }
};

TEST(OrmExampleRow, DescribedOnceUsedEverywhere) {
    TempDir dir;
    orm::Connection db(dir.File("pets.db"));
    db.DropTable<Pet>();
    db.CreateTable<Pet>();
    std::vector<Pet> pets = {{0, "Mochi", 3}, {0, "Bông", 5}};
    db.InsertAll(pets);
    EXPECT_EQ(pets[1].Id, 2);

    auto named = db.Table<Pet>().WhereContains<&Pet::Name>("mo");  // runs on each iteration
    std::vector<std::string> names;
    for (const Pet& pet : named) names.push_back(*pet.Name);
    EXPECT_THAT(names, ::testing::ElementsAre("Mochi"));

    std::optional<Pet> five = db.Table<Pet>().WhereEquals<&Pet::Age>(5).First();
    ASSERT_TRUE(five);
    five->Age = 6;
    db.Update(*five);
    EXPECT_EQ(db.Table<Pet>().WhereEquals<&Pet::Id>(2).First()->Age, 6);
}

}  // namespace
}  // namespace oru_test
