// Damage that a page check does not see: rows pointing at rows that are gone, and counters behind
// the rows they number. Served anyway, such damage turns into wrong payouts (a new tour 1 would
// take over the entries of the old tours and pay them as its own), so the server refuses to start.
#pragma once

#include <string>

#include "storage/Database.h"

namespace server {

// Throws StorageError "database <name> is damaged (<every damage found>); refusing to serve it".
void refuseBrokenReferences(Connection& connection, const std::string& name);

// The error of a database found damaged, for any check.
StorageError damagedDatabase(const std::string& name, const std::string& damage);

}  // namespace server
