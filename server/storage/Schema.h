#pragma once

#include "storage/Sqlite.h"

namespace server {

// Creates the tables and indexes that are missing; safe to run on every start.
void createSchema(Connection& connection);

}  // namespace server
