// A sample row of the store: a person, made by CreateDB and CreatePerson.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/orm/orm.h"

namespace oru::game {

struct Person {
    std::int32_t Id = 0;
    std::optional<std::string> Name;
    std::optional<std::string> Surname;
    std::int32_t Age = 0;

    // "[Person: Id=1, Name=Quib,  Surname=Dorvan, Age=56]"
    [[nodiscard]] std::string ToString() const;

    static constexpr auto OrmTable() {
        return orm::Table<Person>("Person", orm::Column<&Person::Id>("Id").PrimaryKey().AutoIncrement(),
                                  orm::Column<&Person::Name>("Name"),
                                  orm::Column<&Person::Surname>("Surname"), orm::Column<&Person::Age>("Age"));
    }
};

}  // namespace oru::game
