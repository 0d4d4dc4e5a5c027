#include "core/AddressLimit.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>

namespace server {
namespace {

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kHourMs = 3'600'000;

template <typename Map, typename Stale>
void eraseIf(Map& map, const Stale& stale) {
    for (auto it = map.begin(); it != map.end();) {
        it = stale(it->second) ? map.erase(it) : std::next(it);
    }
}

}  // namespace

bool isLoopbackAddress(std::string_view address) {
    boost::system::error_code error;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(std::string(address), error);
    if (error) {
        return false;
    }
    if (parsed.is_v6() && parsed.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6()).is_loopback();
    }
    return parsed.is_loopback();
}

bool RefusalLog::due(const std::string& address, int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    // Addresses not refused for a minute need no entry.
    if (m_lastLogged.size() > 4096) {
        eraseIf(m_lastLogged, [nowMs](int64_t at) { return nowMs - at >= kMinuteMs; });
    }
    const auto [it, fresh] = m_lastLogged.try_emplace(address, nowMs);
    if (fresh || nowMs - it->second >= kMinuteMs) {
        it->second = nowMs;
        return true;
    }
    return false;
}

bool OpenPerAddress::open(const std::string& address) {
    const std::lock_guard lock(m_mutex);
    int& count = m_open[address];
    if (count >= m_limit) {
        return false;
    }
    ++count;
    return true;
}

void OpenPerAddress::close(const std::string& address) {
    const std::lock_guard lock(m_mutex);
    const auto it = m_open.find(address);
    if (it != m_open.end() && --it->second <= 0) {
        m_open.erase(it);
    }
}

bool RatePerAddress::take(const std::string& address, int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    forgetFull(nowMs);
    const double full = m_perHour;
    auto [it, fresh] = m_buckets.try_emplace(address, Bucket{full, nowMs});
    Bucket& bucket = it->second;
    if (!fresh) {
        const auto elapsed = static_cast<double>(std::max<int64_t>(0, nowMs - bucket.at));
        bucket.left = std::min(full, bucket.left + elapsed * full / kHourMs);
        bucket.at = nowMs;
    }
    if (bucket.left < 1) {
        return false;
    }
    bucket.left -= 1;
    return true;
}

void RatePerAddress::forgetFull(int64_t nowMs) {
    if (nowMs - m_lastSweep < kMinuteMs) {
        return;
    }
    m_lastSweep = nowMs;
    eraseIf(m_buckets, [nowMs](const Bucket& bucket) { return nowMs - bucket.at >= kHourMs; });
}

}  // namespace server
