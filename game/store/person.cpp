// Text form of a sample person.
#include "game/store/person.h"

#include <fmt/format.h>

namespace oru::game {

std::string Person::ToString() const {
    return fmt::format("[Person: Id={}, Name={},  Surname={}, Age={}]", Id, Name.value_or(""),
                       Surname.value_or(""), Age);
}

}  // namespace oru::game
