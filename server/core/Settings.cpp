#include "core/Settings.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace server {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// One row of the table. `assign` parses a text into its member and returns false when it refuses
// it; `show` turns the member back into text. `secret` keeps the row out of describeSettings.
struct Field {
    const char* key;
    bool secret;
    std::function<bool(Settings&, const std::string&)> assign;
    std::function<std::string(const Settings&)> show;
};

// The whole text must be a number that fits the type. With a minimum of 1, "16" is taken, while
// "", "16x", "+16", "0" and an overflowing value are refused. `out` changes only on success.
template <typename Number>
bool parseNumber(const std::string& text, Number& out, Number minimum) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum) {
        return false;
    }
    out = value;
    return true;
}

// Only these exact lowercase spellings count; "True" is refused and leaves `out` as it was.
bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "on" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "off" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

// Number is deduced from both the member and the minimum, so the two must have the same type. That
// is why the rows for int64_t members write int64_t{0}: a plain 0 would not compile.
template <typename Number>
Field number(const char* key, Number Settings::*member, Number minimum) {
    return {key, false,
            [member, minimum](Settings& s, const std::string& t) { return parseNumber(t, s.*member, minimum); },
            [member](const Settings& s) { return std::to_string(s.*member); }};
}

// Takes every text, the empty one included. Rules on form, as for sign_secret, are checked at the
// end of loadSettings.
Field text(const char* key, std::string Settings::*member, bool secret = false) {
    return {key, secret, [member](Settings& s, const std::string& t) { s.*member = t; return true; },
            [member](const Settings& s) { return s.*member; }};
}

Field flag(const char* key, bool Settings::*member) {
    return {key, false, [member](Settings& s, const std::string& t) { return parseBool(t, s.*member); },
            [member](const Settings& s) { return std::string(s.*member ? "true" : "false"); }};
}

const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        text("bind", &Settings::bind),
        number("port", &Settings::port, 0),
        text("data_dir", &Settings::dataDir),
        text("database_url", &Settings::databaseUrl, true),
        text("sqlite_synchronous", &Settings::sqliteSynchronous),
        text("public_url", &Settings::publicUrl),
        number("threads", &Settings::threads, 0),
        number("io_threads", &Settings::ioThreads, 1),
        number("max_connections", &Settings::maxConnections, 1),
        number("idle_timeout_ms", &Settings::idleTimeoutMs, 1),
        number("request_timeout_ms", &Settings::requestTimeoutMs, 1),
        number("max_header_bytes", &Settings::maxHeaderBytes, 256),
        number("max_header_fields", &Settings::maxHeaderFields, 1),
        number("send_buffer_bytes", &Settings::sendBufferBytes, 4096),
        number("receive_buffer_bytes", &Settings::receiveBufferBytes, 4096),
        number("max_connections_per_address", &Settings::maxConnectionsPerAddress, 1),
        number("new_accounts_per_address_per_hour", &Settings::newAccountsPerAddressPerHour, 0),
        flag("limits_exempt_loopback", &Settings::limitsExemptLoopback),
        {"operator_address", false,
         [](Settings& s, const std::string& t) {
             std::string host;
             int port = 0;
             if (!t.empty() && !splitHostPort(t, host, port)) {
                 return false;
             }
             s.operatorAddress = t;
             return true;
         },
         [](const Settings& s) { return s.operatorAddress; }},
        text("operator_token", &Settings::operatorToken, true),
        number("drain_timeout_ms", &Settings::drainTimeoutMs, 0),
        text("sign_secret", &Settings::signSecret, true),
        text("store_key", &Settings::storeKey, true),
        number("start_credits", &Settings::startCredits, int64_t{0}),
        number("spin_seed", &Settings::spinSeed, int64_t{0}),
        number("start_gems", &Settings::startGems, int64_t{0}),
        number("bonus_interval", &Settings::bonusInterval, int64_t{0}),
        number("bonus_credits", &Settings::bonusCredits, int64_t{0}),
        number("tour_length", &Settings::tourLength, int64_t{1}),
        number("tour_frozen", &Settings::tourFrozen, int64_t{0}),
        number("tour_pool", &Settings::tourPool, int64_t{0}),
        number("version_available", &Settings::versionAvailable, 0),
        number("version_must_last", &Settings::versionMustLast, 0),
        text("update_url", &Settings::updateUrl),
        flag("maintenance", &Settings::maintenance),
        number("maintenance_time", &Settings::maintenanceTime, 0),
        number("bots", &Settings::bots, 0),
        number("bot_interval_ms", &Settings::botIntervalMs, 1),
        number("feed_interval", &Settings::feedInterval, 1),
        number("applovin_interval", &Settings::applovinInterval, 0),
    };
    return table;
}

// "data_dir" becomes "LANTERNA_DATA_DIR". The cast is needed because toupper is undefined for
// negative char values.
std::string environmentName(const std::string& key) {
    std::string name = "LANTERNA_";
    for (const char c : key) {
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

bool readFile(const std::string& path, Texts& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + path;
        return false;
    }
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string problems;
    // A valid document of another kind, such as an array, is refused too, since the loop below
    // needs named members.
    if (!Json::parseFromStream(builder, in, &root, &problems) || !root.isObject()) {
        error = "settings file " + path + " is not a JSON object";
        return false;
    }
    // Values become texts again, so they pass the same checks as flags: the number 8377 turns into
    // "8377". Fractions, nulls, arrays and objects are skipped, and a key missing from the table
    // has no effect.
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& value = root[key];
        if (value.isString()) {
            out[key] = value.asString();
        } else if (value.isBool()) {
            out[key] = value.asBool() ? "true" : "false";
        } else if (value.isIntegral()) {
            out[key] = std::to_string(value.asInt64());
        }
    }
    return true;
}

// --data-dir and --data_dir name the same setting.
std::string flagKey(std::string word) {
    for (char& c : word) {
        if (c == '-') {
            c = '_';
        }
    }
    return word;
}

// Accepts "--port=80" and "--port 80" alike. Every flag needs a value, booleans too, and a
// repeated flag keeps its last one.
bool readFlags(const std::vector<std::string>& arguments, Texts& out, std::string& configPath, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word.rfind("--", 0) != 0) {
            error = "unexpected argument " + word;
            return false;
        }
        std::string key = word.substr(2);
        std::string value;
        // The word is split before flagKey runs, so dashes in the value survive:
        // "--data-dir=my-data" gives data_dir and "my-data".
        const size_t equals = key.find('=');
        if (equals != std::string::npos) {
            value = key.substr(equals + 1);
            key.resize(equals);
        } else if (i + 1 < arguments.size()) {
            // The next word is taken whatever it looks like, and moving `i` on keeps the loop from
            // reading it as a flag.
            value = arguments[++i];
        } else {
            error = "missing value for " + word;
            return false;
        }
        key = flagKey(key);
        // Kept out of the map because it is not a row of the table; the check for unknown options
        // would refuse it.
        if (key == "config") {
            configPath = value;
        } else {
            out[key] = value;
        }
    }
    return true;
}

// Tests by opening, so a file that cannot be read counts as absent.
bool fileExists(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

// The clients sign with the same secret; a secret of another form is a mistake in the settings.
bool isWellFormedSignSecret(const std::string& secret) {
    return secret.size() == 32 && std::all_of(secret.begin(), secret.end(), [](unsigned char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace

SettingsResult loadSettings(const std::vector<std::string>& arguments) {
    Texts flags;
    std::string configPath;
    std::string error;
    if (!readFlags(arguments, flags, configPath, error)) {
        return {std::nullopt, error};
    }
    if (const char* fromEnvironment = std::getenv("LANTERNA_CONFIG"); configPath.empty() && fromEnvironment) {
        configPath = fromEnvironment;
    }

    // The data folder can come from any source; the file found there is read first.
    std::string dataDir = Settings().dataDir;
    if (const char* fromEnvironment = std::getenv("LANTERNA_DATA_DIR")) {
        dataDir = fromEnvironment;
    }
    if (const auto it = flags.find("data_dir"); it != flags.end()) {
        dataDir = it->second;
    }
    if (configPath.empty()) {
        for (const std::string& candidate : {dataDir + "/lanterna.json", std::string("lanterna.json")}) {
            if (fileExists(candidate)) {
                configPath = candidate;
                break;
            }
        }
    }

    Texts merged;
    if (!configPath.empty() && !readFile(configPath, merged, error)) {
        return {std::nullopt, error};
    }
    for (const Field& field : fields()) {
        if (const char* value = std::getenv(environmentName(field.key).c_str())) {
            merged[field.key] = value;
        }
    }
    for (const auto& [key, value] : flags) {
        merged[key] = value;
    }

    Settings settings;
    for (const Field& field : fields()) {
        const auto it = merged.find(field.key);
        if (it != merged.end() && !field.assign(settings, it->second)) {
            return {std::nullopt, std::string("bad value for setting ") + field.key};
        }
    }
    for (const auto& [key, value] : flags) {
        const bool known = std::any_of(fields().begin(), fields().end(),
                                       [&key = key](const Field& f) { return key == f.key; });
        if (!known) {
            return {std::nullopt, "unknown option --" + key};
        }
    }
    if (!isWellFormedSignSecret(settings.signSecret)) {
        return {std::nullopt, "sign_secret must be 32 ASCII letters and digits"};
    }
    if (settings.sqliteSynchronous != "full" && settings.sqliteSynchronous != "normal") {
        return {std::nullopt, "sqlite_synchronous must be full or normal"};
    }
    if (settings.storeKey.empty()) {
        return {std::nullopt, "store_key must not be empty"};
    }
    return {settings, ""};
}

int gameThreads(const Settings& settings) {
    constexpr int kSqliteThreads = 128;
    constexpr int kPostgresThreads = 16;
    if (settings.threads > 0) {
        return settings.threads;
    }
    return settings.databaseUrl.empty() ? kSqliteThreads : kPostgresThreads;
}

std::string describeSettings(const Settings& settings) {
    std::ostringstream out;
    // Empty until the first setting is printed, so the line neither starts with a space nor shows
    // a gap where a secret was skipped.
    const char* separator = "";
    for (const Field& field : fields()) {
        if (!field.secret) {
            out << separator << field.key << "=" << field.show(settings);
            separator = " ";
        }
    }
    return out.str();
}

bool splitHostPort(const std::string& address, std::string& host, int& port) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return parseNumber(address.substr(colon + 1), port, 0) && port <= 65535;
}

}  // namespace server
