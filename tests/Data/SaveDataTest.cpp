/*
 * Tests how DataCenter's state is stored: a compact JSON document, padded with zeros, encrypted
 * and written as Base64 text under one key of the shared settings store. Each fixture test runs
 * against a store file in its own temporary folder and under a fixed pass phrase, both undone
 * afterwards. Saved text is compared with a second implementation built on OpenSSL, so a change to
 * key, padding or encoding shows up even if sealing and opening still agree with each other.
 * Loading happens in the DataCenter constructor, so the tests prepare the store first and
 * construct the object after.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Data/SaveCipher.h"
#include "TempSettingsStore.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"

namespace {

constexpr const char* kPassPhrase = "TestPhrase123";

// The pass phrase is process-wide, so the constructor keeps the old value and the destructor puts
// it back, even after a test that changed it midway. m_store is declared first: the temporary file
// is open before a test body runs and is removed last.
class SaveData : public ::testing::Test {
protected:
    SaveData() : m_previousPhrase(BuildSettings::savePassPhrase()) { BuildSettings::set("save_pass_phrase", kPassPhrase); }
    ~SaveData() override { BuildSettings::set("save_pass_phrase", m_previousPhrase); }

    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    // Seals under the pass phrase in force at the time of the call and bypasses DataCenter, so a
    // test can store documents that saveData would not produce.
    static void storeDocument(const std::string& document) {
        store().setString(DataCenter::kUserDataKey, sealSaveDocument(document));
    }

    TempSettingsStore m_store;
    std::string m_previousPhrase;
};

// Built with OpenSSL alone, independent of the game's cipher classes.
std::string referenceStoredForm(const std::string& document, const std::string& passPhrase) {
    unsigned char digest[16];
    unsigned int digestLength = 0;
    // MD5 fills all 16 bytes of the digest, which become 32 hex digits plus the terminator that
    // snprintf writes, hence 33 characters.
    EVP_Digest(passPhrase.data(), passPhrase.size(), digest, &digestLength, EVP_md5(), nullptr);
    char hex[33];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    }
    std::string padded = document;
    // A whole block is added even when the length is already a multiple of 16: 32 bytes give 32 /
    // 16 * 16 + 16 = 48, and so do 33.
    padded.resize(document.size() / 16 * 16 + 16, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // AES-128 reads 16 key bytes, so the key is the first half of the hex text, taken as
    // characters and not as the digest's raw bytes.
    EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(hex), nullptr);
    // The text is already zero-padded to whole blocks. With OpenSSL's own padding left on, the
    // cipher would expect a final block of its own and the scheme would no longer be the plain
    // zero padding.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::string encrypted(padded.size(), '\0');
    int written = 0;
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(encrypted.data()), &written,
                      reinterpret_cast<const unsigned char*>(padded.data()), static_cast<int>(padded.size()));
    // Base64 turns 3 bytes into 4 characters, and EVP_EncodeBlock also writes a terminator. For 16
    // bytes the buffer is 16 / 3 * 4 + 8 = 28, enough for 24 characters and the terminator; the
    // returned length leaves the terminator out.
    std::string text(encrypted.size() / 3 * 4 + 8, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(encrypted.data()), written);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

TEST(SaveCipher, PadsToTheBlockBelowPlusOneWholeBlock) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {33, 48}};
    for (const auto& [length, padded] : cases) {
        const std::string document(length, 'x');
        const std::string result = padSaveDocument(document);
        EXPECT_EQ(result.size(), padded) << length;
        EXPECT_EQ(result.substr(0, length), document);
        // The search starts just behind the document, so npos means that the whole tail is zeros.
        EXPECT_EQ(result.find_first_not_of('\0', length), std::string::npos) << length;
    }
}

TEST(SaveCipher, KeyIsTheStartOfTheDigestText) {
    // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72.
    EXPECT_EQ(saveKeyFromPassPhrase("abc"), "90ed2ecb2eff2718");
}

TEST_F(SaveData, StoredFormIsByteForByteTheCompactDocumentEncrypted) {
    DataCenter state;
    // Too large for 32 bits, so a narrowing anywhere on the way to the text would change the
    // digits.
    state.m_coin = 1234567890123;
    state.m_gem = 15;
    state.m_savedExp = 77;
    state.m_savedNextBonusTime = 99;
    state.m_music = false;
    state.m_playerId = "42";
    state.m_rateShowed = 2;
    state.m_launchNum = 4;
    state.m_currentPage = 3;
    state.m_lastSpinData = "x";
    state.saveData();
    // The bytes are a fixed format: keys in alphabetical order, no spaces, and the key
    // "cureentPage" spelled exactly so. The sound and notify values come from the defaults, as the
    // test sets neither.
    const std::string withSpin =
        R"({"coin":1234567890123,"cureentPage":3,"exp":77,"gem":15,"lastSpinData":"x","launchNum":4,"music":false,)"
        R"("next_bonus_time":99,"notify":true,"playerId":"42","rateShowed":2,"sound":true,"ver":1})";
    EXPECT_EQ(store().getString(DataCenter::kUserDataKey), referenceStoredForm(withSpin, kPassPhrase));
    EXPECT_EQ(openSaveDocument(store().getString(DataCenter::kUserDataKey)), withSpin);

    // An empty m_lastSpinData drops its key from the document instead of storing an empty string.
    state.m_lastSpinData.clear();
    state.saveData();
    const std::string withoutSpin =
        R"({"coin":1234567890123,"cureentPage":3,"exp":77,"gem":15,"launchNum":4,"music":false,)"
        R"("next_bonus_time":99,"notify":true,"playerId":"42","rateShowed":2,"sound":true,"ver":1})";
    EXPECT_EQ(store().getString(DataCenter::kUserDataKey), referenceStoredForm(withoutSpin, kPassPhrase));
}

TEST_F(SaveData, ADocumentOfThirtyTwoBytesIsStoredAsFortyEight) {
    const std::string document = R"({"coin":1,"gem":2,"exp":34567}  )";
    ASSERT_EQ(document.size(), 32u);
    const std::string stored = sealSaveDocument(document);
    EXPECT_EQ(stored, referenceStoredForm(document, kPassPhrase));
    EXPECT_EQ(stored.size(), 64u);  // 48 bytes in Base64
    // The two trailing spaces survive, so opening strips the zero padding but not white space that
    // belongs to the document.
    EXPECT_EQ(openSaveDocument(stored), document);
}

TEST_F(SaveData, SavingThenLoadingGivesTheSameMembers) {
    DataCenter saved;
    saved.m_coin = -5;
    saved.m_gem = 9000000000LL;
    saved.m_savedExp = 1LL << 40;
    saved.m_savedNextBonusTime = -7;
    saved.m_sound = false;
    saved.m_music = false;
    saved.m_notify = false;
    // Quotes need escaping in JSON and the last three bytes are one UTF-8 character; both have to
    // come back unchanged. The spin data below is JSON too, but is kept as a string and not as a
    // nested object.
    saved.m_playerId = "player \"quoted\" \xe4\xbd\xa0";
    saved.m_rateShowed = 3;
    saved.m_launchNum = 12;
    saved.m_currentPage = 4;
    saved.m_lastSpinData = "{\"spin\":[1,2,3]}";
    saved.m_level = 30;  // not part of the save
    saved.saveData();
    // Loading from the reopened file proves that saveData wrote to disk and not just to the store
    // in memory.
    m_store.reopen();

    const DataCenter loaded;
    EXPECT_EQ(loaded.m_coin, saved.m_coin);
    EXPECT_EQ(loaded.m_gem, saved.m_gem);
    EXPECT_EQ(loaded.m_savedExp, saved.m_savedExp);
    EXPECT_EQ(loaded.m_savedNextBonusTime, saved.m_savedNextBonusTime);
    EXPECT_FALSE(loaded.m_sound);
    EXPECT_FALSE(loaded.m_music);
    EXPECT_FALSE(loaded.m_notify);
    EXPECT_EQ(loaded.m_playerId, saved.m_playerId);
    EXPECT_EQ(loaded.m_rateShowed, 3);
    EXPECT_EQ(loaded.m_launchNum, 12);
    EXPECT_EQ(loaded.m_currentPage, 4);
    EXPECT_EQ(loaded.m_lastSpinData, saved.m_lastSpinData);
    EXPECT_EQ(loaded.m_level, 0);
    EXPECT_EQ(loaded.m_bets.size(), 7u);
}

TEST_F(SaveData, MissingOptionalMembersKeepTheDefaultsAndPageOne) {
    storeDocument(R"({"coin":5,"gem":3,"cureentPage":"2"})");
    const DataCenter loaded;
    EXPECT_EQ(loaded.m_coin, 5);
    EXPECT_EQ(loaded.m_gem, 3);
    // The page was stored as the string "2", which is not taken as a number, so the page falls
    // back to 1.
    EXPECT_EQ(loaded.m_currentPage, 1);
    EXPECT_TRUE(loaded.m_sound);
    EXPECT_TRUE(loaded.m_music);
    EXPECT_TRUE(loaded.m_notify);
    EXPECT_EQ(loaded.m_rateShowed, 0);
    EXPECT_EQ(loaded.m_launchNum, 0);
    EXPECT_EQ(loaded.m_lastSpinData, "");
}

TEST_F(SaveData, MembersOfTheWrongTypeReadAsAbsent) {
    // The document itself is accepted, so each member is judged alone. Numbers that are text,
    // fractional or out of range read as 0: 1e300 exceeds 64 bits and 99999999999 exceeds a 32-bit
    // int. A switch given as text keeps its default of true, while the number 0 counts as false.
    storeDocument(R"({"coin":"lots","gem":2.5,"exp":1e300,"sound":"no","music":0,"playerId":7,"lastSpinData":[1],)"
                  R"("launchNum":99999999999})");
    const DataCenter loaded;
    EXPECT_EQ(loaded.m_coin, 0);
    // A bad gem in a readable document gives 0, not the 10 that a player without any save starts
    // with.
    EXPECT_EQ(loaded.m_gem, 0);
    EXPECT_EQ(loaded.m_savedExp, 0);
    EXPECT_TRUE(loaded.m_sound);
    EXPECT_FALSE(loaded.m_music);
    EXPECT_EQ(loaded.m_playerId, "");
    EXPECT_EQ(loaded.m_lastSpinData, "");
    EXPECT_EQ(loaded.m_launchNum, 0);
}

TEST_F(SaveData, AStoreWrittenWithAnotherPassPhraseLoadsAsAbsent) {
    DataCenter saved;
    saved.m_coin = 777;
    saved.m_sound = false;
    saved.saveData();
    // Changed between saving and loading, so the stored text is intact but gets decrypted with the
    // wrong key.
    BuildSettings::set("save_pass_phrase", "OtherPhrase99");
    // Has to exist before the DataCenter below, whose constructor writes the message.
    engine::LogCapture log;
    const DataCenter loaded;
    EXPECT_EQ(loaded.m_coin, 0);
    EXPECT_EQ(loaded.m_gem, 10);
    EXPECT_TRUE(loaded.m_sound);
    EXPECT_TRUE(log.contains("loadData: the saved document is unreadable"));
}

TEST_F(SaveData, DamagedTextsLoadAsAbsent) {
    DataCenter saved;
    saved.m_coin = 4242;
    saved.saveData();
    const std::string good = store().getString(DataCenter::kUserDataKey);
    std::string flipped = good;
    // Character 5 lies in the first 16-byte cipher block, so that block decrypts to other bytes
    // and the document loses its beginning. The branch makes sure the character really changes.
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    // Nesting this deep must be turned down by the parser without exhausting the stack.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // The cases fail at different stages: the Base64 text, the length in whole blocks ("YQ=="
    // holds a single byte), the JSON, and the shape of the document. An object without "coin"
    // counts as no save at all, so its gem of 99 is ignored as well.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),
        good.substr(0, 21),
        flipped,
        "!!!! not base64 !!!!",
        "YQ==",
        "QUJDREVGR0hJSktMTU5PUA==",
        sealSaveDocument(R"({"gem":99,"sound":false})"),
        sealSaveDocument("[1,2,3]"),
        sealSaveDocument("\"coin\""),
        sealSaveDocument(deep),
        sealSaveDocument(R"({"coin":)"),
    };
    for (const std::string& text : cases) {
        store().setString(DataCenter::kUserDataKey, text);
        const DataCenter loaded;
        EXPECT_EQ(loaded.m_coin, 0) << text.substr(0, 40);
        // 10 is the starting value, which shows that the save was treated as absent and not read
        // member by member.
        EXPECT_EQ(loaded.m_gem, 10) << text.substr(0, 40);
        EXPECT_TRUE(loaded.m_sound) << text.substr(0, 40);
    }
}

TEST_F(SaveData, OnlyAddCoinAndTheSwitchesSave) {
    DataCenter state;
    state.setCoin(500);
    state.setGem(20);
    // The setters change memory only; nothing has been written under the key yet.
    EXPECT_FALSE(store().contains(DataCenter::kUserDataKey));
    state.addCoin(5);
    EXPECT_EQ(state.getCoin(), 505);
    m_store.reopen();
    // The file holds 505, so addCoin saved the whole current balance, including the 500 that
    // setCoin had left unsaved.
    EXPECT_EQ(DataCenter().m_coin, 505);

    // Pairs each setter with the field it should change. All three default to true, so a false
    // read after reopening can only come from the file.
    const std::pair<void (DataCenter::*)(bool), bool DataCenter::*> switches[] = {
        {&DataCenter::setSound, &DataCenter::m_sound},
        {&DataCenter::setMusic, &DataCenter::m_music},
        {&DataCenter::setNotify, &DataCenter::m_notify},
    };
    for (const auto& [setter, member] : switches) {
        (state.*setter)(false);
        m_store.reopen();
        EXPECT_FALSE(DataCenter().*member);
    }
}

}  // namespace
