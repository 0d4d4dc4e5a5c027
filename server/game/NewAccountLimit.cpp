#include "game/NewAccountLimit.h"

#include <utility>

namespace server {

NewAccountLimit::NewAccountLimit(const Settings& settings, LogSink log)
    : m_perHour(settings.newAccountsPerAddressPerHour),
      m_exemptLoopback(settings.limitsExemptLoopback),
      m_log(std::move(log)),
      m_made(settings.newAccountsPerAddressPerHour) {}

bool NewAccountLimit::allow(const std::string& address, int64_t nowMs) {
    if (m_exemptLoopback && isLoopbackAddress(address)) {
        return true;
    }
    if (m_made.take(address, nowMs)) {
        return true;
    }
    if (m_log && m_refusals.due(address, nowMs)) {
        m_log("new account limit per address reached: " + address + " made " + std::to_string(m_perHour) +
              " within the hour, new accounts from it are refused");
    }
    return false;
}

}  // namespace server
