#pragma once

#include "storage/Database.h"

namespace server {

// Creates the tables and indexes that are missing; safe to run on every start. Call inside a
// write transaction.
void createSchema(Connection& connection);

}  // namespace server
