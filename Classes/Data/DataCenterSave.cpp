// The encrypted local save of the player state: which members go into the document and how
// a loaded document is applied. The stored form is SaveCipher's.
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <exception>
#include <memory>

#include "Data/DataCenter.h"
#include "Data/SaveCipher.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

// Members of a loaded document are read leniently: a wrong type counts as absent.
long long readInt64(const Json::Value& document, const char* key) {
    // The const operator[] gives a null value for a missing key and does not insert one, so
    // absence and a wrong type take the same path.
    const Json::Value& v = document[key];
    // A text, a fraction such as 1.5 or a number beyond 64 bits gives 0.
    return v.isInt64() ? v.asInt64() : 0;
}

// A number too large for int also yields the fallback.
int readInt(const Json::Value& document, const char* key, int fallback) {
    const Json::Value& v = document[key];
    return v.isInt() ? v.asInt() : fallback;
}

// Leaves the target as it was when the key is missing, so a switch that is on by default stays on.
// Numbers count too: 0 is off, others are on.
void readBoolIfPresent(const Json::Value& document, const char* key, bool& target) {
    const Json::Value& v = document[key];
    if (v.isBool() || v.isNumeric()) {
        target = v.asBool();
    }
}

std::string readText(const Json::Value& document, const char* key) {
    const Json::Value& v = document[key];
    return v.isString() ? v.asString() : std::string();
}

std::string writeCompact(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    // An empty indentation puts the document on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, document);
}

// False unless the text is a JSON object. The document is flat, so a low nesting limit costs
// nothing; the reader throws when it is passed, which is caught here.
bool parseObject(const std::string& text, Json::Value& document) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 64;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &document, &errors) && document.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Writes the complete document anew on each call: members to JSON, JSON to compact text, text
// through sealSaveDocument, result to the store. A member that should survive a restart needs a
// line here and a matching one in loadData.
void DataCenter::saveData() {
    Json::Value document(Json::objectValue);
    document["ver"] = 1;
    // Json::Int64 may be long, and a plain long long would then be ambiguous between the
    // constructors of Json::Value.
    document["coin"] = Json::Int64(m_coin);
    document["gem"] = Json::Int64(m_gem);
    // The saved experience and bonus time come from their own members, not from m_experience and
    // m_nextBonusTime.
    document["exp"] = Json::Int64(m_savedExp);
    document["next_bonus_time"] = m_savedNextBonusTime;
    document["sound"] = m_sound;
    document["music"] = m_music;
    document["notify"] = m_notify;
    document["playerId"] = m_playerId;
    document["rateShowed"] = m_rateShowed;
    document["launchNum"] = m_launchNum;
    // The spelling of this key is part of the stored format: loadData reads the same one, and
    // changing it would reset the page in existing saves to 1.
    document["cureentPage"] = m_currentPage;
    if (!m_lastSpinData.empty()) {
        document["lastSpinData"] = m_lastSpinData;
    }
    const std::string sealed = sealSaveDocument(writeCompact(document));
    // An empty result means failure; returning before the store is touched keeps the last good
    // save.
    if (sealed.empty()) {
        engine::log("saveData: the document could not be encrypted, the old save stays");
        return;
    }
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setString(kUserDataKey, sealed);
    store.flush();
}

// Applies a stored save over the present members. Nothing is assigned until the document has been
// opened, parsed and found to have a "coin" member, so an unreadable save leaves the initial
// values whole and not half replaced. The constructor calls this after the in-class initial values
// are set.
void DataCenter::loadData() {
    const std::string stored = engine::SettingsStore::shared().getString(kUserDataKey);
    // Nothing saved yet, as on a first start, is normal and not logged.
    if (stored.empty()) {
        return;
    }
    Json::Value parsed;
    if (!parseObject(openSaveDocument(stored), parsed) || !parsed.isMember("coin")) {
        engine::log("loadData: the saved document is unreadable, starting from defaults");
        return;
    }
    // Reading through a const reference selects the operator[] that does not add missing keys.
    const Json::Value& document = parsed;
    m_coin = readInt64(document, "coin");
    // Once the document is accepted, a missing balance reads as 0, not as the initial value of the
    // member: without "gem" the player has 0, not 10.
    m_gem = readInt64(document, "gem");
    m_savedExp = readInt64(document, "exp");
    m_playerId = readText(document, "playerId");
    m_savedNextBonusTime = readInt(document, "next_bonus_time", 0);
    readBoolIfPresent(document, "sound", m_sound);
    readBoolIfPresent(document, "music", m_music);
    readBoolIfPresent(document, "notify", m_notify);
    // Here the present value is the fallback, so a save without this key changes nothing.
    m_rateShowed = readInt(document, "rateShowed", m_rateShowed);
    m_launchNum = readInt(document, "launchNum", m_launchNum);
    // saveData leaves this key out when the text is empty, so its absence is normal.
    if (document["lastSpinData"].isString()) {
        m_lastSpinData = document["lastSpinData"].asString();
    }
    m_currentPage = readInt(document, "cureentPage", 1);
}
