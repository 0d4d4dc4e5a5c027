/*
 * Signs in a guest over HTTP and picks percentiles, so the benchmarks can spin as real players and
 * sum up their latencies.
 */
#include "ServerBenchSupport.h"

#include <httplib.h>
#include <json/reader.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/Signature.h"

namespace server_bench {

std::pair<int64_t, std::string> logIn(int port, const std::string& secret, const std::string& device) {
    // The signed fields must match the query below.
    const std::string key = server::requestKey(secret, {{"uid", device}, {"appVer", "376"}, {"device", "1"}});
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/player/create?uid=" + device + "&device=1&appVer=376&key=" + key);
    Json::Value body;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reply || !reader->parse(reply->body.data(), reply->body.data() + reply->body.size(), &body, &errors)) {
        return {0, ""};
    }
    // The HTTP status is not consulted: a JSON object without these fields converts to 0 and "",
    // the same result as a failed request.
    return {body["playerId"].asInt64(), body["token"].asString()};
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    // Of 10 values, 0.5 picks index 5, the sixth smallest; 1.0 would give 10 and is held at 9.
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace server_bench
