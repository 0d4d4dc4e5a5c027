#pragma once

#include <memory>

#include "core/Settings.h"
#include "storage/Storage.h"

namespace server {

// PostgreSQL at `database_url` when it is set, else SQLite in `<data_dir>/lanterna.db` (the
// folder is made when missing). Throws std::runtime_error when neither can be used.
std::unique_ptr<Storage> openStorage(const Settings& settings);

}  // namespace server
