#include "Data/BuildSettings.h"

#include <json/reader.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "Data/CMD5.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

const std::map<std::string, std::string, std::less<>>& defaults() {
    // Development values, shared with lanterna-server and the art tool so they work together.
    static const std::map<std::string, std::string, std::less<>> values = {
        {"account_url", "http://127.0.0.1:8377/"},
        {"sign_secret", "LanternaDevelopmentSignSecret032"},
        {"save_pass_phrase", "lanternaSave1"},
        {"texture_key", "4c414e54,45524e41,2d415253,2d4b4559"},
        {"device_id", ""},
        {"facebook_token", ""},
        {"store_key", "lanterna-dev-store-key"},
        {"max_answer_bytes", "4194304"},
        {"debug_log_keys", "false"},
    };
    return values;
}

// Copied from the defaults on first use; being a function-local static, it is ready even for code
// that runs during static initialisation.
std::map<std::string, std::string, std::less<>>& values() {
    static std::map<std::string, std::string, std::less<>> current = defaults();
    return current;
}

// "account_url" becomes "LANTERNA_ACCOUNT_URL". The cast to unsigned char is needed because
// toupper is undefined for negative values.
std::string environmentName(std::string_view key) {
    std::string name = "LANTERNA_";
    for (const char c : key) {
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

// Settings are flat texts; the limit keeps a damaged, deeply nested file off the stack.
constexpr int kNestingLimit = 64;

// Settings are a handful of short texts; anything longer is not a settings file.
constexpr std::size_t kSettingsFileLimit = 64 * 1024;
// A device id is a short line.
constexpr std::size_t kDeviceIdFileLimit = 4096;

// JsonCpp throws past the nesting limit; any damage must read as "no file".
bool parseObject(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kNestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, nullptr) && root.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

void readFile(const std::string& path) {
    const std::optional<std::string> text = engine::readRegularFile(path, kSettingsFileLimit, "settings file");
    if (!text) {
        return;
    }
    Json::Value root;
    if (!parseObject(*text, root)) {
        engine::log("settings file %s is not a JSON object, using defaults", path.c_str());
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& v = root[key];
        if (!v.isString()) {
            // Only the key is named: the value may be a secret.
            engine::log("setting %s in %s is not a text, using its default", key.c_str(), path.c_str());
            continue;
        }
        values()[key] = v.asString();
    }
}

// The whole text must be digits of a number that fits: "4096" passes, while "4096 B", "-1", "0",
// an empty text and an overflowing number give nullopt.
std::optional<std::size_t> positiveNumber(const std::string& text) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

std::string firstExisting(const std::string& configPath) {
    if (!configPath.empty()) {
        return configPath;
    }
    const std::string inData = engine::FileUtils::shared().writablePath() + "lanterna.json";
    // Whatever stands there is the settings file, read or refused; opening it to see would
    // wait on a FIFO.
    std::error_code error;
    if (std::filesystem::symlink_status(inData, error).type() != std::filesystem::file_type::not_found && !error) {
        return inData;
    }
    return "lanterna.json";
}

// Meaningful after deviceId() has run; until then it holds the optimistic start value.
bool s_deviceIdKept = true;

// What a kept or configured identifier may look like; anything else in the file is damage.
bool isSaneDeviceId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
    });
}

// The machine's own identifier, hashed so that it does not leave the machine as it stands.
std::string machineDerivedDeviceId() {
    for (const char* source : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string machineId;
        // The extraction leaves the text empty when the file is missing and drops the line end, so
        // the hash covers the identifier alone.
        std::ifstream(source) >> machineId;
        if (!machineId.empty()) {
            // Sixteen hexadecimal characters, the same shape as a generated identifier.
            return CMD5("lanterna-device:" + machineId).ToString().substr(0, 16);
        }
    }
    return {};
}

// Sixteen digits of four random bits each, 64 bits in all.
std::string generateDeviceId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id.push_back(kHex[random() % 16]);
    }
    return id;
}

}  // namespace

void BuildSettings::load(const std::string& configPath) {
    values() = defaults();
    readFile(firstExisting(configPath));
    // Runs after the file so that the environment wins, and covers the keys the file added. A
    // variable whose key is in neither layer is not looked up. A variable set to an empty text
    // still replaces the value.
    for (auto& [key, value] : values()) {
        if (const char* fromEnvironment = std::getenv(environmentName(key).c_str())) {
            value = fromEnvironment;
        }
    }
    // Checked after both layers, since either may have brought a bad value.
    if (!positiveNumber(get("max_answer_bytes"))) {
        engine::log("settings: max_answer_bytes is not a positive whole number, using the default");
        values()["max_answer_bytes"] = defaults().at("max_answer_bytes");
    }
}

std::size_t BuildSettings::maxAnswerBytes() {
    // The fallback still matters after load(), because set() accepts unchecked texts. Its argument
    // is evaluated on each call, so the default itself must stay a valid positive number.
    return positiveNumber(get("max_answer_bytes")).value_or(*positiveNumber(defaults().at("max_answer_bytes")));
}

std::vector<std::string> BuildSettings::keys() {
    std::vector<std::string> names;
    for (const auto& [key, value] : defaults()) {
        names.push_back(key);
    }
    return names;
}

bool BuildSettings::logsSignedKeys() {
    const std::string value = get("debug_log_keys");
    return value == "true" || value == "1";
}

void BuildSettings::set(std::string_view key, std::string_view value) { values()[std::string(key)] = value; }

// An unknown key and a key set to an empty text look the same to the caller.
std::string BuildSettings::get(std::string_view key) {
    const auto found = values().find(key);
    return found == values().end() ? std::string() : found->second;
}

bool BuildSettings::isSignSecretWellFormed() {
    const std::string secret = signSecret();
    return secret.size() == 32 &&
           std::all_of(secret.begin(), secret.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string BuildSettings::deviceId() {
    std::string id = get("device_id");
    if (!id.empty()) {
        return id;
    }
    const std::string path = engine::FileUtils::shared().writablePath() + "device_id";
    if (const auto stored = engine::readRegularFile(path, kDeviceIdFileLimit, "device_id file")) {
        id = *stored;
        id.erase(std::remove_if(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); }), id.end());
    }
    std::error_code error;
    const bool damaged = !isSaneDeviceId(id) &&
                         std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
    if (damaged) {
        engine::log("device_id file %s holds no device id, replacing it", path.c_str());
    }
    s_deviceIdKept = true;
    if (!isSaneDeviceId(id)) {
        // Derived from the machine where it can be, so that a lost or damaged file, or a folder
        // that cannot keep one, brings the same guest account back.
        id = machineDerivedDeviceId();
        if (id.empty()) {
            id = generateDeviceId();
        }
        if (!engine::writeFileAtomically(path, id)) {
            s_deviceIdKept = false;
            const std::string folder = engine::FileUtils::shared().writablePath();
            if (machineDerivedDeviceId().empty()) {
                engine::log("device id cannot be kept in %s and this machine has no id of its own", folder.c_str());
            } else {
                engine::log("device id cannot be kept in %s: using one derived from this machine", folder.c_str());
            }
        }
    }
    set("device_id", id);
    return id;
}

bool BuildSettings::isDeviceIdKept() { return s_deviceIdKept; }
