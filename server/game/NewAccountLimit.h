// How many accounts one client address may make: each new account is 50,000 free coins, and a
// client that makes thousands a second would fill the tables. Log-ins of accounts that exist
// never count.
#pragma once

#include <string>

#include "core/AddressLimit.h"
#include "core/Log.h"
#include "core/Settings.h"

namespace server {

class NewAccountLimit {
public:
    NewAccountLimit(const Settings& settings, LogSink log);

    // True when `address` may make one more account at `nowMs` (and counts it).
    bool allow(const std::string& address, int64_t nowMs);

private:
    const int m_perHour;
    const bool m_exemptLoopback;
    LogSink m_log;
    RatePerAddress m_made;
    RefusalLog m_refusals;
};

}  // namespace server
