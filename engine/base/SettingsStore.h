// Typed key-value store kept in one JSON file in the writable path. Writes stay in memory until
// flush(), which replaces the file atomically. A damaged file, or one that is no regular file or
// longer than kFileLimit, is logged and read as empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <json/value.h>

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    // Larger files are not read (nor written): the store holds flags, the save and avatar entries.
    static constexpr std::size_t kFileLimit = 8 * 1024 * 1024;

    // The store of the running game, at writablePath() + kFileName, loaded on first use.
    static SettingsStore& shared();

    // Reads the store from `path` (which need not exist yet); later flushes write there.
    void open(const std::string& path);
    const std::string& path() const { return m_path; }

    bool getBool(std::string_view key, bool fallback = false) const;
    int64_t getInteger(std::string_view key, int64_t fallback = 0) const;
    double getDouble(std::string_view key, double fallback = 0.0) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool contains(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInteger(std::string_view key, int64_t value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    bool flush();
    // Called after a flush that did not reach the disk (a full disk, a folder in the file's
    // place), so the shell can tell the player; null calls nothing.
    void setFlushFailureHandler(std::function<void()> handler) { m_flushFailed = std::move(handler); }

private:
    void ensureOpen() const;
    const Json::Value* find(std::string_view key) const;
    Json::Value& slot(std::string_view key);

    std::string m_path;
    Json::Value m_values{Json::objectValue};
    std::function<void()> m_flushFailed;
};

}  // namespace engine
