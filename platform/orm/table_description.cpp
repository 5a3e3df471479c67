// The runtime side of a faulty table description: only reached when a description is built at run time.
#include "platform/orm/table_description.h"

#include <sqlite3.h>

#include "platform/orm/error.h"

namespace orm::detail {

void InvalidDescription(const char* why) {
    throw Error(SQLITE_MISUSE, why, "");
}

}  // namespace orm::detail
