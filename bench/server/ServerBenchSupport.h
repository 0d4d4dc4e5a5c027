// What the server benchmarks share: the guest log-in their players start with, and percentiles.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace server_bench {

// The player id and token of `device` on the server at 127.0.0.1:`port`; {0, ""} when refused.
std::pair<int64_t, std::string> logIn(int port, const std::string& secret, const std::string& device);

// The value below which `fraction` of `values` lie; 0 for none.
double percentile(std::vector<double> values, double fraction);

}  // namespace server_bench
