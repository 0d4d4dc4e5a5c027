#include "engine/base/SettingsStore.h"

#include <json/reader.h>
#include <json/writer.h>

#include <exception>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The store holds flat values; the limit keeps a damaged, deeply nested file off the stack.
constexpr int kNestingLimit = 64;

// JsonCpp throws past the nesting limit; whatever the file's shape, it must read as damaged.
bool parseObject(const std::string& text, Json::Value& parsed) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kNestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        // Valid JSON such as [1] or 3 is refused too, because the lookups by key need an object.
        return reader->parse(text.data(), text.data() + text.size(), &parsed, nullptr) && parsed.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

void SettingsStore::open(const std::string& path) {
    m_path = path;
    m_values = Json::Value(Json::objectValue);
    const auto text = readRegularFile(path, kFileLimit, "settings store");
    if (!text) {
        return;
    }
    Json::Value parsed;
    if (!parseObject(*text, parsed)) {
        log("settings store %s is damaged, starting empty", path.c_str());
        return;
    }
    m_values = std::move(parsed);
}

void SettingsStore::ensureOpen() const {
    // An empty path means nothing has been opened yet; the cast lets const getters trigger the
    // loading.
    if (m_path.empty()) {
        const_cast<SettingsStore*>(this)->open(FileUtils::shared().writablePath() + kFileName);
    }
}

const Json::Value* SettingsStore::find(std::string_view key) const {
    ensureOpen();
    return m_values.find(key.data(), key.data() + key.size());
}

Json::Value& SettingsStore::slot(std::string_view key) {
    ensureOpen();
    // A missing key is inserted here as null, so this is for writing; reads go through find(),
    // which adds nothing.
    return m_values[std::string(key)];
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Json::Value* v = find(key);
    return v && v->isBool() ? v->asBool() : fallback;
}

int64_t SettingsStore::getInteger(std::string_view key, int64_t fallback) const {
    const Json::Value* v = find(key);
    // JsonCpp also accepts a whole-valued real: 3.0 reads as 3, while 3.5 gives the fallback.
    return v && v->isInt64() ? v->asInt64() : fallback;
}

double SettingsStore::getDouble(std::string_view key, double fallback) const {
    const Json::Value* v = find(key);
    // Integers pass as well, so a stored 3 reads as 3.0, but true gives the fallback.
    return v && v->isNumeric() && !v->isBool() ? v->asDouble() : fallback;
}

std::string SettingsStore::getString(std::string_view key, const std::string& fallback) const {
    const Json::Value* v = find(key);
    return v && v->isString() ? v->asString() : fallback;
}

bool SettingsStore::contains(std::string_view key) const { return find(key) != nullptr; }

void SettingsStore::setBool(std::string_view key, bool value) { slot(key) = value; }
void SettingsStore::setInteger(std::string_view key, int64_t value) { slot(key) = Json::Int64(value); }
void SettingsStore::setDouble(std::string_view key, double value) { slot(key) = value; }
void SettingsStore::setString(std::string_view key, std::string_view value) { slot(key) = std::string(value); }

void SettingsStore::remove(std::string_view key) {
    ensureOpen();
    m_values.removeMember(std::string(key));
}

bool SettingsStore::flush() {
    ensureOpen();
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, m_values);
    // A file the next start would refuse to read would lose every value at once; the one on
    // disk stays instead.
    const bool tooLong = text.size() > kFileLimit;
    if (tooLong) {
        log("settings store %s would be longer than %zu bytes, not written", m_path.c_str(), kFileLimit);
    }
    const bool written = !tooLong && writeFileAtomically(m_path, text);
    if (!written && m_flushFailed) {
        m_flushFailed();
    }
    return written;
}

}  // namespace engine
