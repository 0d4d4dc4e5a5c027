// A bare HTTP/1.1 client on a blocking loopback socket, for what a library client will not send:
// pipelined requests, other methods, partial heads, floods. Also the resident memory of a process.
#pragma once

#include <json/value.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server::test {

struct RawAnswer {
    int httpStatus = 0;
    std::map<std::string, std::string> fields;  // names in lower case
    std::string body;
    Json::Value json() const;
    std::string field(const std::string& lowerName) const;
};

// "GET <target> HTTP/1.1" with a Host field, `extraFields` (each ending in CRLF) and the blank line.
std::string requestText(std::string_view method, std::string_view target, std::string_view extraFields = "");

struct RawOptions {
    const char* from = "127.0.0.1";  // the client's address: any of 127.0.0.0/8 reaches the server
    int receiveBuffer = 0;           // the kernel's default when 0
};

class RawConnection {
public:
    // Connects to 127.0.0.1:`port`; connected() says whether it worked.
    explicit RawConnection(int port, const RawOptions& options = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_fd >= 0; }
    int localPort() const;
    // Sends every byte; false once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // One whole answer (head, then a Content-Length body unless `toHead`), or nothing when the
    // connection ends or `timeout` passes first.
    std::optional<RawAnswer> readAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                                        bool toHead = false);
    // True when the server ends the connection (end of stream or reset) within `timeout`; answers
    // still on their way are read and dropped.
    bool closedWithin(std::chrono::milliseconds timeout);
    // Sends what the connection takes until `timeout`, reading nothing; the bytes sent.
    size_t sendWithoutReading(std::string_view bytes, std::chrono::milliseconds timeout);
    // True when the server resets the connection within `timeout`, reading nothing meanwhile.
    bool resetWithin(std::chrono::milliseconds timeout);
    // Sends `head`, then `filler` over and over until an answer arrives, `maxBytes` are sent, the
    // server closes, or `timeout` passes. The answer, if one came.
    std::optional<RawAnswer> flood(std::string_view head, std::string_view filler, int64_t maxBytes,
                                   std::chrono::milliseconds timeout);

private:
    // Reads what is there within `timeout` into m_pending; false at the end or on time-out.
    bool receive(std::chrono::steady_clock::time_point deadline);
    std::optional<RawAnswer> takeAnswer(bool toHead);

    int m_fd = -1;
    std::string m_pending;  // received, not yet taken
};

// VmRSS of a process, in bytes (0 when it cannot be read).
int64_t residentBytes(int pid);

}  // namespace server::test
