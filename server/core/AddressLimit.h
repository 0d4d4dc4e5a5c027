// Per client address: what each address holds or has used up, and a refusal log line at most
// once per address a minute, so an address that keeps trying does not flood the log.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// True for 127.0.0.0/8, ::1 and IPv4 loopback mapped into IPv6.
bool isLoopbackAddress(std::string_view address);

class RefusalLog {
public:
    // True when a refusal of `address` at `nowMs` is to be logged: the first of each minute.
    bool due(const std::string& address, int64_t nowMs);

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, int64_t> m_lastLogged;
};

// Connections open per address, at most `limit` each.
class OpenPerAddress {
public:
    explicit OpenPerAddress(int limit) : m_limit(limit) {}

    // Counts one more for `address`; false, counting nothing, when it holds the limit already.
    bool open(const std::string& address);
    void close(const std::string& address);

private:
    const int m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_open;
};

// Events per address at most `perHour` an hour: a bucket of `perHour` that refills evenly over
// the hour, so a burst of a whole hour's worth is allowed once and then one every few minutes.
class RatePerAddress {
public:
    explicit RatePerAddress(int perHour) : m_perHour(perHour) {}

    // Takes one for `address` at `nowMs`; false, taking nothing, when its bucket is empty.
    bool take(const std::string& address, int64_t nowMs);

private:
    struct Bucket {
        double left;
        int64_t at;
    };
    // Drops the buckets that have refilled, so the table holds only addresses seen lately.
    void forgetFull(int64_t nowMs);

    const int m_perHour;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    int64_t m_lastSweep = 0;
};

}  // namespace server
