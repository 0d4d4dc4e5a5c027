#include "Data/BuildSettings.h"

#include <json/reader.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

const std::map<std::string, std::string, std::less<>>& defaults() {
    // Development values, shared with lanterna-server and the art tool so they work together.
    static const std::map<std::string, std::string, std::less<>> values = {
        {"account_url", "http://127.0.0.1:8377/"},
        {"sign_secret", "lanterna-dev-signing-secret-0032"},
        {"save_pass_phrase", "lanternaSave1"},
        {"texture_key", "4c414e54,45524e41,2d415253,2d4b4559"},
        {"device_id", ""},
        {"facebook_token", ""},
        {"store_key", "lanterna-dev-store-key"},
    };
    return values;
}

std::map<std::string, std::string, std::less<>>& values() {
    static std::map<std::string, std::string, std::less<>> current = defaults();
    return current;
}

std::string environmentName(std::string_view key) {
    std::string name = "LANTERNA_";
    for (const char c : key) {
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

// Settings are flat texts; the limit keeps a damaged, deeply nested file off the stack.
constexpr int kNestingLimit = 64;

// JsonCpp throws past the nesting limit; any damage must read as "no file".
bool parseObject(std::istream& in, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kNestingLimit;
    std::string errors;
    try {
        return Json::parseFromStream(builder, in, &root, &errors) && root.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

void readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    Json::Value root;
    if (!parseObject(in, root)) {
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

std::string firstExisting(const std::string& configPath) {
    if (!configPath.empty()) {
        return configPath;
    }
    const std::string inData = engine::FileUtils::shared().writablePath() + "lanterna.json";
    if (std::ifstream(inData)) {
        return inData;
    }
    return "lanterna.json";
}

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
    for (auto& [key, value] : values()) {
        if (const char* fromEnvironment = std::getenv(environmentName(key).c_str())) {
            value = fromEnvironment;
        }
    }
}

void BuildSettings::set(std::string_view key, std::string_view value) { values()[std::string(key)] = value; }

std::string BuildSettings::get(std::string_view key) {
    const auto found = values().find(key);
    return found == values().end() ? std::string() : found->second;
}

std::string BuildSettings::deviceId() {
    std::string id = get("device_id");
    if (!id.empty()) {
        return id;
    }
    const std::string path = engine::FileUtils::shared().writablePath() + "device_id";
    if (const auto stored = engine::FileUtils::shared().readText(path); stored && !stored->empty()) {
        id = *stored;
        id.erase(std::remove_if(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); }), id.end());
    }
    if (id.empty()) {
        id = generateDeviceId();
        engine::writeFileAtomically(path, id);
    }
    set("device_id", id);
    return id;
}
