// The database layer in one include: row descriptions, the connection, lazy queries, transactions, errors.
#pragma once

#include "platform/orm/column.h"
#include "platform/orm/connection.h"
#include "platform/orm/error.h"
#include "platform/orm/query.h"
#include "platform/orm/table_description.h"
#include "platform/orm/transaction.h"
#include "platform/orm/value.h"
