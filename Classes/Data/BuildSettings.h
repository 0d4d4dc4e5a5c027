// Settings of the build that are not constants in the code: service address, secrets, keys.
// Read from lanterna.json (--config FILE, else the data directory, else the working directory);
// every key can be overridden by the environment variable LANTERNA_<KEY>. Values of secrets
// never reach a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class BuildSettings {
public:
    // Loads the file (empty path: the default places) and the environment over the defaults.
    static void load(const std::string& configPath = {});
    // Tests set single keys directly.
    static void set(std::string_view key, std::string_view value);
    static std::string get(std::string_view key);
    // Every key there is, in alphabetical order.
    static std::vector<std::string> keys();

    static std::string accountUrl() { return get("account_url"); }
    static std::string signSecret() { return get("sign_secret"); }
    // The services expect 32 ASCII letters and digits; anything else cannot sign a request right.
    static bool isSignSecretWellFormed();
    static std::string savePassPhrase() { return get("save_pass_phrase"); }
    // Four 32-bit words written as hexadecimal, separated by commas.
    static std::string textureKey() { return get("texture_key"); }
    static std::string facebookToken() { return get("facebook_token"); }
    static std::string storeKey() { return get("store_key"); }
    // A debugging aid, off by default: log lines show signed addresses with their key.
    static bool logsSignedKeys();
    // The longest game API answer taken, in bytes; a longer one fails its request.
    static std::size_t maxAnswerBytes();
    // The setting if given, else an identifier generated once and kept in the data directory.
    // When that directory cannot be written, an identifier derived from the machine's own,
    // which stays the same from start to start without being kept.
    static std::string deviceId();
    // False when deviceId() could not keep its identifier in the data directory.
    static bool isDeviceIdKept();
};
