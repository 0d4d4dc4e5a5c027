#include "storage/OpenStorage.h"

#include <filesystem>
#include <stdexcept>

#include "storage/PostgresStorage.h"
#include "storage/SqliteStorage.h"

namespace server {

std::unique_ptr<Storage> openStorage(const Settings& settings) {
    if (!settings.databaseUrl.empty()) {
        return std::make_unique<PostgresStorage>(settings.databaseUrl);
    }
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    if (error) {
        throw std::runtime_error("cannot create data folder " + settings.dataDir + ": " + error.message());
    }
    const SqliteSync sync = settings.sqliteSynchronous == "normal" ? SqliteSync::normal : SqliteSync::full;
    return std::make_unique<SqliteStorage>(settings.dataDir + "/lanterna.db", sync);
}

}  // namespace server
