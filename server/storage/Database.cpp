/*
 * Steps statements to a needed row or to their end, and creates each cached statement on first
 * use.
 */
#include "storage/Database.h"

namespace server {

void Statement::stepRow() {
    if (!step()) {
        throw StorageError("no row from " + sql());
    }
}

void Statement::run() {
    while (step()) {
    }
}

Query Connection::prepare(const char* sql) {
    auto& slot = m_statements[sql];
    // A new entry is null, and stays so if creation throws, so the next call tries again.
    if (!slot) {
        slot = createStatement(sql);
    }
    return Query(*slot);
}

}  // namespace server
